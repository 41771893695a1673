#pragma once

// Every kind of question in one table: its code, what the programs call it, how the question
// list marks it, what a student answers with, how it is graded, and whether generated tests take
// it. Code that differs by kind looks the kind up here instead of keeping a table of its own, so
// a new kind is one entry here plus its page.

#include "question.h"

#include <cstdint>
#include <span>
#include <string_view>

// What a student's answer to the kind is made of; it also decides what a new question of the
// kind starts with (rows of options or of pairs, or only its net).
enum class AnswerField
{
    None,  // nothing to answer (a free drawing)
    Ticks, // ticked options
    Pairs, // a right item for each left one
    Net,   // a net he draws or completes
    Text,  // a written answer
};

// How the server and the workbench grade the kind.
enum class GradedBy
{
    Key,          // the ticks or pairs of the key
    SolutionNet,  // a comparison with the solution net, which a new question starts empty
    Requirements, // the behavioural properties asked for
    Teacher,      // left to the teacher: grading marks it -1
    Nothing,      // grading leaves its points as they are
};

struct QuestionKindInfo
{
    QuestionKind kind;
    std::u16string_view defaultTitle;   // a new question's title, and its row in the question list
    std::u16string_view defaultText;    // a new question's text
    std::string_view commandName;       // brellis-cli generate --count NAME=N
    std::u16string_view shortageName;   // the generator's message when the pool lacks questions
    std::u16string_view generatorLabel; // the generator dialog's row ("" when generation has no row)
    char16_t listLetter;                // the question list's mark
    std::uint32_t listColour;           // its colour, 0xRRGGBB
    AnswerField answer;
    GradedBy gradedBy;
    bool generated; // generated tests may hold the kind (its generator row is on)
    int addCommand; // the workbench's command id that adds a question of the kind; 0 for none
};

// Every kind, in the order the generator lists them, then those it never takes.
std::span<const QuestionKindInfo> QuestionKinds();

// The kinds the generator has a row for, in the order of its rows.
std::span<const QuestionKindInfo> GeneratorKinds();

// The entry of the kind code; null for a code no kind has.
const QuestionKindInfo* FindQuestionKind(int kind);

// What the student answers the kind with; None for a code no kind has.
AnswerField AnswerOf(int kind);

// The student answers the kind by drawing or completing a net.
bool TakesNet(int kind);
