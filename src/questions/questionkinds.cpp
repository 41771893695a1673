#include "questionkinds.h"

#include <array>

namespace {

constexpr std::array<QuestionKindInfo, 9> kKinds = {{
    {QUESTION_CHOOSE, "choose", u"Vyber správne odpovede", u"Vyber správne odpovede:", u'V', 0x0000FF,
     AnswerField::Ticks, GradedBy::Key, true},
    {QUESTION_PAIRS, "pairs", u"Spoj súvisiace", u"Spoj súvisiace:", u'S', 0x008000, AnswerField::Pairs,
     GradedBy::Key, true},
    // Generated tests hold no written answers: the generator's row is there, but off.
    {QUESTION_WRITE_ANSWER, "write", u"Dopíš odpoveď", u"Dopíš odpoveď:", u'O', 0x008080, AnswerField::Text,
     GradedBy::Teacher, false},
    {QUESTION_COMPLETE_NET, "complete", u"Dokonči PN", u"Dokonči PN:", u'D', 0xC06000, AnswerField::Net,
     GradedBy::SolutionNet, true},
    {QUESTION_COMPLETE_NET_REQ, "complete-req", u"Dokonči PN podľa požiadaviek", u"Dokonči PN podľa požiadaniek:",
     u'D', 0x800080, AnswerField::Net, GradedBy::Requirements, true},
    {QUESTION_DRAW_NET, "draw", u"Nakresli PN", u"Nakresli PN:", u'N', 0xC00000, AnswerField::Net,
     GradedBy::SolutionNet, true},
    {QUESTION_DRAW_NET_REQ, "draw-req", u"Nakresli PN podľa požiadaviek", u"Nakresli PN podľa požiadaviek:", u'N',
     0x800080, AnswerField::Net, GradedBy::Requirements, true},
    {QUESTION_DRAW_NET_UNGRADED, "draw-ungraded", u"Nakresli PN (bez opravy)", u"Nakresli PN (bez opravy):", u'?',
     0x606060, AnswerField::Net, GradedBy::Teacher, true},
    {QUESTION_FREE_DRAWING, "", u"", u"", u'K', 0x808080, AnswerField::None, GradedBy::Nothing, false},
}};

} // namespace

std::span<const QuestionKindInfo> QuestionKinds()
{
    return kKinds;
}

const QuestionKindInfo* FindQuestionKind(int kind)
{
    for (const QuestionKindInfo& info : kKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

bool TakesNet(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    return info && info->answer == AnswerField::Net;
}
