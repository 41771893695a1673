#include "servedfiles.h"

#include <array>

bool IsPlainFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (const char16_t c : name) {
        if (c == u'\\' || c == u'/' || c == u':' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool IsProtectedName(std::u16string_view name)
{
    static constexpr std::array<std::u16string_view, 4> kProtected = {u"userdb", u"quesdb", u"testdb",
                                                                      u"testdb_bla"};
    while (!name.empty() && (name.back() == u'.' || name.back() == u' '))
        name.remove_suffix(1);
    for (const std::u16string_view candidate : kProtected) {
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char16_t c = name[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            same = c == candidate[i];
        }
        if (same)
            return true;
    }
    return false;
}
