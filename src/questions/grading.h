#pragma once

// Grading of a submitted test: each question's kind has one rule, and the points earned are
// stored in the question (-1 leaves it to the teacher).

#include "analysis/equivalence.h"
#include "analysis/properties.h"

#include <functional>

class CPNQuestion;
class CPNTest;
class Prompt;

struct GradingOptions
{
    ExplorationOptions exploration;
    EquivalenceOptions equivalence;
};

// Kind 2002: each wrongly ticked option cancels a correctly ticked one.
int GradeChoice(const CPNQuestion& question);
// Kind 2004: a wrong connection cancels a right one; every row counts toward the maximum, so a
// row that key and answer both leave unconnected earns its share.
int GradePairs(const CPNQuestion& question);

// Applies the rule of the question's kind and stores the points. A comparison the person
// declines, or a net too large to analyse, leaves the question to the teacher; the prompt is
// told why in the latter case.
void GradeQuestion(CPNQuestion& question, Prompt& prompt, const GradingOptions& options = {});

// What submitting a test does: closes it for answering, then grades every question from the
// front of its list. beforeQuestion is called with the number of questions graded so far.
void GradeTest(CPNTest& test, Prompt& prompt, const GradingOptions& options = {},
               const std::function<void(int graded)>& beforeQuestion = {});
