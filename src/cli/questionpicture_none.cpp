#include "questionpicture.h"

std::u16string ExportQuestionPicture(const CPNTest&, CPNQuestion&, bool, const std::string&,
                                     const std::string&, double)
{
    return u"Táto zostava programu nevie kresliť obrázky (bola zostavená bez Qt).";
}
