#include "questionkinds.h"

#include <algorithm>
#include <array>

namespace {

// The add commands' ids are the workbench's menu ids; the workbench's tests hold the two sides
// together.
constexpr std::array<QuestionKindInfo, 9> kKinds = {{
    {QUESTION_CHOOSE, u"Vyber správne odpovede", u"", "choose", u"Vyber správne odpovede",
     u"Vyber správne odpovede:", u'V', 0x0000FF, AnswerField::Ticks, GradedBy::Key, true, 32777},
    {QUESTION_PAIRS, u"Spoj súvisiace", u"", "pairs", u"Spoj súvisiace", u"Spoj súvisiace:", u'S', 0x008000,
     AnswerField::Pairs, GradedBy::Key, true, 32774},
    // Generated tests hold no written answers: the generator's row is there, but off. No command
    // of the workbench makes one either.
    {QUESTION_WRITE_ANSWER, u"", u"", "write", u"Dopíš odpoveď", u"Dopíš odpoveď:", u'O', 0x008080,
     AnswerField::Text, GradedBy::Nothing, false, 0},
    {QUESTION_COMPLETE_NET, u"Dokonči PN", u"", "complete", u"Dokonči PN", u"Dokonči PN:", u'D', 0xC06000,
     AnswerField::Net, GradedBy::SolutionNet, true, 32778},
    {QUESTION_COMPLETE_NET_REQ, u"Dokonči PN podľa požiadaviek",
     u"Dokonči predkreslenú Petriho sieť, tak aby spĺňala všetky uvedené vlastnosti:", "complete-req",
     u"Dokonči PN podľa požiadaviek", u"Dokonči PN podľa požiadaniek:", u'D', 0x800080, AnswerField::Net,
     GradedBy::Requirements, true, 32776},
    {QUESTION_DRAW_NET, u"Nakresli PN", u"", "draw", u"Nakresli PN", u"Nakresli PN:", u'N', 0xC00000,
     AnswerField::Net, GradedBy::SolutionNet, true, 32780},
    // The default title is spelled with a plain l, unlike the menu caption and the generator's.
    {QUESTION_DRAW_NET_REQ, u"Nakresli PN podla požiadaviek",
     u"Nakresli Petriho sieť, ktorá spĺňa všetky uvedené vlastnosti:", "draw-req",
     u"Nakresli PN podľa požiadaviek", u"Nakresli PN podľa požiadaviek:", u'N', 0x800080, AnswerField::Net,
     GradedBy::Requirements, true, 32781},
    {QUESTION_DRAW_NET_UNGRADED, u"Nakresli PN (bez opravy)", u"", "draw-ungraded",
     u"Nakresli PN (bez opravy)", u"Nakresli PN (bez opravy):", u'?', 0x606060, AnswerField::Net,
     GradedBy::Teacher, true, 32782},
    {QUESTION_FREE_DRAWING, u"Voľné kreslenie", u"", "", u"", u"", u'K', 0x808080, AnswerField::None,
     GradedBy::Nothing, false, 0},
}};

constexpr bool OnGenerator(const QuestionKindInfo& info)
{
    return !info.generatorLabel.empty();
}

constexpr std::size_t kGeneratorKindCount =
    static_cast<std::size_t>(std::count_if(kKinds.begin(), kKinds.end(), OnGenerator));

// The generator's rows are the front of the table, so that its order is the table's.
static_assert(std::all_of(kKinds.begin(), kKinds.begin() + kGeneratorKindCount, OnGenerator));
// A kind generated tests take needs a row to ask for it.
static_assert(std::none_of(kKinds.begin(), kKinds.end(), [](const QuestionKindInfo& info) {
    return info.generated && !OnGenerator(info);
}));

} // namespace

std::span<const QuestionKindInfo> QuestionKinds()
{
    return kKinds;
}

std::span<const QuestionKindInfo> GeneratorKinds()
{
    return std::span<const QuestionKindInfo>(kKinds).first(kGeneratorKindCount);
}

const QuestionKindInfo* FindQuestionKind(int kind)
{
    for (const QuestionKindInfo& info : kKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

AnswerField AnswerOf(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    return info ? info->answer : AnswerField::None;
}

bool TakesNet(int kind)
{
    return AnswerOf(kind) == AnswerField::Net;
}
