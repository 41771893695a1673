#include "grading.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "question.h"
#include "test.h"

#include <chrono>
#include <string>
#include <unordered_set>

// The analysis cannot see questions and names the property bits itself; both must agree.
static_assert(PropertyBits::Live == PROP_LIVE && PropertyBits::LiveDegreeMask == PROP_LIVE_DEGREE_MASK &&
              PropertyBits::Bounded == PROP_BOUNDED && PropertyBits::DeadlockFree == PROP_DEADLOCK_FREE &&
              PropertyBits::Safe == PROP_SAFE && PropertyBits::Reversible == PROP_REVERSIBLE);

namespace {

int Element(const std::vector<int>& values, int i, int missing)
{
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)]
                                                                 : missing;
}

std::u16string LeftToTeacher(const CPNQuestion& question, const std::string& why)
{
    return FromUtf8("Otázka " + std::to_string(question.GetID()) + ": " + why +
                    ", preto ju nemožno opraviť automaticky. Otázka bude vyhodnotená dodatočne učiteľom.");
}

std::string WhyNotScored(const PropertyCheck& check, const ExplorationOptions& options)
{
    switch (check.outcome) {
    case PropertyCheck::Outcome::StateLimit:
        return "sieť má viac ako " + std::to_string(options.maxStates) + " dosiahnuteľných stavov";
    case PropertyCheck::Outcome::TokenOverflow:
        return "počet tokenov v niektorom mieste siete prekročil povolený rozsah";
    case PropertyCheck::Outcome::TimeLimit:
        return "kontrola siete trvala dlhšie ako " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(options.timeBudget).count()) +
               " s";
    case PropertyCheck::Outcome::TooLarge:
        return "stavy siete by sa nezmestili do vyhradenej pamäte";
    case PropertyCheck::Outcome::Scored:
    case PropertyCheck::Outcome::NothingToDo:
        break;
    }
    return {};
}

int GradeProperties(CPNQuestion& question, Prompt& prompt, const GradingOptions& options)
{
    const CPNPetriNet* net = question.GetNet();
    if (!net)
        return 0;
    const PropertyCheck check =
        CheckNetProperties(*net, question.GetRequiredMask(), question.GetRequiredValues(),
                           question.GetMaxPoints(), options.exploration);
    switch (check.outcome) {
    case PropertyCheck::Outcome::Scored:
        question.SetResultFlags(check.resultFlags);
        break;
    case PropertyCheck::Outcome::NothingToDo:
        break;
    default:
        prompt.Tell(LeftToTeacher(question, WhyNotScored(check, options.exploration)));
        break;
    }
    return check.points;
}

int GradeNetComparison(const CPNQuestion& question, Prompt& prompt, const GradingOptions& options)
{
    if (!question.GetNet() || !question.GetSolutionNet())
        return 0;
    if (!question.GetNet()->IsEmpty() && !question.GetSolutionNet()->IsEmpty() &&
        (!FitsDenseMatrices(CountPlacesAndTransitions(*question.GetNet())) ||
         !FitsDenseMatrices(CountPlacesAndTransitions(*question.GetSolutionNet())))) {
        prompt.Tell(LeftToTeacher(question, "sieť je na porovnanie príliš veľká"));
        return -1;
    }
    const NetComparisonFlags flags{question.IsRequired(PROP_MARKINGS_IGNORED),
                                   question.IsRequired(PROP_CAPACITIES_IGNORED)};
    return CompareNets(*question.GetNet(), *question.GetSolutionNet(), flags, question.GetMaxPoints(), prompt,
                       options.equivalence);
}

} // namespace

int GradeChoice(const CPNQuestion& question)
{
    double score = 0;
    double correct = 0;
    for (int i = 0; i < question.GetItemCount(); ++i) {
        const bool isCorrect = question.GetKeyTick(i);
        if (question.GetAnswerTick(i))
            score += isCorrect ? 1 : -1;
        if (isCorrect)
            correct += 1;
    }
    if (score <= 0)
        return 0;
    return static_cast<int>(question.GetMaxPoints() * score / correct);
}

int GradePairs(const CPNQuestion& question)
{
    double score = 0;
    const int rows = question.GetItemCount();
    for (int i = 0; i < rows; ++i) {
        const int answer = Element(question.Answers(), i, -1);
        if (answer == Element(question.Key(), i, -1))
            score += 1;
        else if (answer >= 0)
            score -= 1;
    }
    if (score <= 0)
        return 0;
    return static_cast<int>(question.GetMaxPoints() * score / rows);
}

void GradeQuestion(CPNQuestion& question, Prompt& prompt, const GradingOptions& options)
{
    int points = 0;
    switch (question.GetKind()) {
    case QUESTION_CHOOSE:
        points = GradeChoice(question);
        break;
    case QUESTION_PAIRS:
        points = GradePairs(question);
        break;
    case QUESTION_COMPLETE_NET:
    case QUESTION_DRAW_NET:
        points = GradeNetComparison(question, prompt, options);
        break;
    case QUESTION_COMPLETE_NET_REQ:
    case QUESTION_DRAW_NET_REQ:
        points = GradeProperties(question, prompt, options);
        break;
    case QUESTION_DRAW_NET_UNGRADED:
        points = -1;
        break;
    default:
        return;
    }
    question.SetPoints(static_cast<std::int16_t>(points));
}

void GradeTest(CPNTest& test, Prompt& prompt, const GradingOptions& options,
               const std::function<void(int graded)>& beforeQuestion)
{
    test.SetOpen(false);
    if (!test.First())
        return;
    int graded = 0;
    // A file may list one question many times; its points are kept in the question, so it is
    // graded once.
    std::unordered_set<const CPNQuestion*> done;
    do {
        if (beforeQuestion)
            beforeQuestion(graded);
        if (done.insert(test.GetCurrent()).second)
            GradeQuestion(*test.GetCurrent(), prompt, options);
        ++graded;
    } while (test.Next());
}
