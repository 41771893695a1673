#pragma once

// Grading of a submitted test: each question's kind has one rule, and the points earned are
// stored in the question (-1 leaves it to the teacher).

#include "analysis/equivalence.h"
#include "analysis/properties.h"

#include <chrono>
#include <functional>

class CPNQuestion;
class CPNTest;
class Prompt;

struct GradingOptions
{
    ExplorationOptions exploration;
    EquivalenceOptions equivalence;
    // What grading a whole test (GradeTest) may take, counted in clock from its start on the
    // calling thread; zero or less sets no limit. Once it has run out, every net question not
    // yet graded is left to the teacher; choice and pairing questions are still graded.
    std::chrono::milliseconds testBudget{0};
    // What testBudget and each exploration's time budget count; it overrides exploration.clock.
    TimeBudgetClock clock = TimeBudgetClock::Wall;
};

// Kind 2002: each wrongly ticked option cancels a correctly ticked one.
int GradeChoice(const CPNQuestion& question);
// Kind 2004: a wrong connection cancels a right one; every row counts toward the maximum, so a
// row that key and answer both leave unconnected earns its share.
int GradePairs(const CPNQuestion& question);

// Applies the rule of the question's kind and stores the points. A comparison the person
// declines, a net too large to analyse, or a net question whose exploration's or comparison's
// stop says the time is up leaves the question to the teacher; the prompt is told why except
// when the person declined.
void GradeQuestion(CPNQuestion& question, Prompt& prompt, const GradingOptions& options = {});

// What submitting a test does: closes it for answering, then grades every question from the
// front of its list, within options.testBudget, and leaves the last one current. beforeQuestion
// is called with the number of questions graded so far.
void GradeTest(CPNTest& test, Prompt& prompt, const GradingOptions& options = {},
               const std::function<void(int graded)>& beforeQuestion = {});

// A graded test read from a file has its requirement rows worked out again (its file keeps only
// the points): each requirement question's net is checked under the options given, and its rows
// (DecideRow) show what the check finds where that earns the points the file keeps. Where it
// does not (the teacher set the points, grading left the question to him, another version graded
// it) or the check ends early, every row is left to the teacher with the reason. The points never
// change. An open test, and a question whose results are known, are left as they are. The whole
// test takes at most testBudget (zero or less sets no limit); nets it leaves no time for say so.
void RecheckRequirements(CPNQuestion& question, const ExplorationOptions& options);
void RecheckGradedTest(CPNTest& test, const ExplorationOptions& options,
                       std::chrono::milliseconds testBudget);
