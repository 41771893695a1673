#include "grading.h"

#include "model/prompt.h"
#include "model/textcodec.h"
#include "question.h"
#include "questionkinds.h"
#include "requirementrows.h"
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

// Why the rows of a graded test read again are left to the teacher although a check of the net
// decides them: grading did not, or the points come from elsewhere.
constexpr char16_t kLeftAtGrading[] = u"pri oprave testu sa otázka nedala vyhodnotiť automaticky";
constexpr char16_t kNoTimeToRecheck[] = u"na kontrolu sietí po otvorení testu nezostal čas";
constexpr char16_t kPointsSetOtherwise[] =
    u"body otázky určil učiteľ alebo iná verzia opravy a riadky sa s nimi nezhodujú";

// The reason given when the test's budget, rather than the question's own, has run out.
constexpr const char* kTestTimeUp = "čas na opravu testu vypršal";

bool Stopped(const std::function<bool()>& stop)
{
    return stop && stop();
}

int LeaveForLackOfTime(const CPNQuestion& question, Prompt& prompt)
{
    prompt.Tell(LeftToTeacher(question, kTestTimeUp));
    return -1;
}

std::string WhyNotScored(const PropertyCheck& check, const ExplorationOptions& options)
{
    // A budget from outside is asked at the same moments as the question's own, so a time limit
    // is the test's when that budget says so now.
    if (check.outcome == PropertyCheck::Outcome::TimeLimit && Stopped(options.stop))
        return kTestTimeUp;
    const std::string seconds =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(options.timeBudget).count());
    switch (check.outcome) {
    case PropertyCheck::Outcome::StateLimit:
        return "sieť má viac ako " + std::to_string(options.maxStates) + " dosiahnuteľných stavov";
    case PropertyCheck::Outcome::TokenOverflow:
        return "počet tokenov v niektorom mieste siete prekročil povolený rozsah";
    case PropertyCheck::Outcome::TimeLimit:
        if (options.clock == TimeBudgetClock::ThreadCpu)
            return "kontrola siete spotrebovala viac ako " + seconds + " s procesorového času";
        return "kontrola siete trvala dlhšie ako " + seconds + " s";
    case PropertyCheck::Outcome::TooLarge:
        return "stavy siete by sa nezmestili do vyhradenej pamäte";
    case PropertyCheck::Outcome::LevelUndecided:
        return "na neohraničenej sieti nemožno určiť požadovaný stupeň živosti";
    case PropertyCheck::Outcome::DeadlockUndecided:
        return "na neohraničenej sieti nemožno určiť, či neobsahuje DEADLOCK";
    case PropertyCheck::Outcome::ReversibilityUndecided:
        return "na neohraničenej sieti nemožno určiť, či je reverzibilná";
    case PropertyCheck::Outcome::Scored:
    case PropertyCheck::Outcome::NothingToDo:
        break;
    }
    return {};
}

// What the check of the question's net finds, in the terms its rows are decided from.
RequirementResults CheckRequirements(const CPNQuestion& question, const ExplorationOptions& options)
{
    const CPNPetriNet* net = question.GetNet();
    if (!net)
        return {RequirementResults::Found::NoTokens, 0, {}};
    const PropertyCheck check = CheckNetProperties(
        *net, question.GetRequiredMask(), question.GetRequiredValues(), question.GetMaxPoints(), options);
    return ResultsOfCheck(check, FromUtf8(WhyNotScored(check, options)));
}

// The points come from the rows, as the pages show them.
int GradeProperties(CPNQuestion& question, Prompt& prompt, const GradingOptions& options)
{
    if (Stopped(options.exploration.stop)) {
        question.SetRequirementResults(
            {RequirementResults::Found::LeftToTeacher, question.GetResultFlags(), FromUtf8(kTestTimeUp)});
        return LeaveForLackOfTime(question, prompt);
    }
    ExplorationOptions exploration = options.exploration;
    exploration.clock = options.clock;
    RequirementResults results = CheckRequirements(question, exploration);
    // A check that decided nothing leaves the flags of an earlier grading as they were.
    if (results.found != RequirementResults::Found::Properties)
        results.flags = question.GetResultFlags();
    question.SetRequirementResults(results);
    if (results.found == RequirementResults::Found::LeftToTeacher)
        prompt.Tell(LeftToTeacher(question, ToUtf8(results.reason)));
    return RowPoints(question);
}

int GradeNetComparison(const CPNQuestion& question, Prompt& prompt, const GradingOptions& options)
{
    if (Stopped(options.equivalence.stop))
        return LeaveForLackOfTime(question, prompt);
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
    const int points = CompareNets(*question.GetNet(), *question.GetSolutionNet(), flags,
                                   question.GetMaxPoints(), prompt, options.equivalence);
    // A search the person declined needs no reason; one the test's budget ended does.
    if (points == -1 && Stopped(options.equivalence.stop))
        return LeaveForLackOfTime(question, prompt);
    return points;
}

// The outer stop, and the test's deadline besides.
std::function<bool()> WithDeadline(std::function<bool()> stop, const Deadline& deadline)
{
    return [stop = std::move(stop), &deadline] { return deadline.Passed() || Stopped(stop); };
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
    const QuestionKindInfo* kind = FindQuestionKind(question.GetKind());
    int points = 0;
    switch (kind ? kind->gradedBy : GradedBy::Nothing) {
    case GradedBy::Key:
        points = kind->answer == AnswerField::Pairs ? GradePairs(question) : GradeChoice(question);
        break;
    case GradedBy::SolutionNet:
        points = GradeNetComparison(question, prompt, options);
        break;
    case GradedBy::Requirements:
        points = GradeProperties(question, prompt, options);
        break;
    case GradedBy::Teacher:
        points = -1;
        break;
    case GradedBy::Nothing:
        return;
    }
    question.SetPoints(static_cast<std::int16_t>(points));
}

void GradeTest(CPNTest& test, Prompt& prompt, const GradingOptions& options,
               const std::function<void(int graded)>& beforeQuestion)
{
    test.SetOpen(false);
    // One budget for the whole test, so that a hand-in of many hard nets cannot take a share of
    // the machine that many questions' budgets would allow.
    const Deadline deadline(options.testBudget, options.clock);
    GradingOptions withinBudget = options;
    if (options.testBudget.count() > 0) {
        withinBudget.exploration.stop = WithDeadline(options.exploration.stop, deadline);
        withinBudget.equivalence.stop = WithDeadline(options.equivalence.stop, deadline);
    }
    int graded = 0;
    // A file may list one question many times; its points are kept in the question, so it is
    // graded once.
    std::unordered_set<const CPNQuestion*> done;
    for (const std::shared_ptr<CPNQuestion>& question : test.Questions()) {
        if (beforeQuestion)
            beforeQuestion(graded);
        if (done.insert(question.get()).second)
            GradeQuestion(*question, prompt, withinBudget);
        ++graded;
    }
    // The workbench shows the test from its last question once it is graded.
    test.Last();
}

void RecheckRequirements(CPNQuestion& question, const ExplorationOptions& options)
{
    const QuestionKindInfo* kind = FindQuestionKind(question.GetKind());
    if (kind == nullptr || kind->gradedBy != GradedBy::Requirements ||
        question.GetRequirementResults().found != RequirementResults::Found::Nothing)
        return;
    const int stored = question.GetPoints();
    RequirementResults results = CheckRequirements(question, options);
    if (results.found == RequirementResults::Found::LeftToTeacher && Stopped(options.stop))
        results.reason = kNoTimeToRecheck;
    question.SetRequirementResults(std::move(results));
    if (RowPoints(question) == stored)
        return;
    // The rows cannot show what grading decided: say why rather than show rows that disagree
    // with the points.
    std::u16string reason = question.GetRequirementResults().reason;
    if (stored == -1 || question.GetRequirementResults().found != RequirementResults::Found::LeftToTeacher)
        reason = stored == -1 ? kLeftAtGrading : kPointsSetOtherwise;
    question.SetRequirementResults({RequirementResults::Found::LeftToTeacher, 0, std::move(reason)});
}

void RecheckGradedTest(CPNTest& test, const ExplorationOptions& options, std::chrono::milliseconds testBudget)
{
    if (test.IsOpen())
        return;
    // Many hard nets in one file must not hold the window for many nets' budgets.
    const Deadline deadline(testBudget, options.clock);
    ExplorationOptions withinBudget = options;
    withinBudget.stop = WithDeadline(options.stop, deadline);
    for (const std::shared_ptr<CPNQuestion>& question : test.Questions())
        RecheckRequirements(*question, withinBudget);
}
