#pragma once

// The answer each requirement row of a "podľa požiadaviek" question gives once the test is graded:
// met, not met, or left to the teacher with the reason. Grading scores the question from these
// rows, and the question page, the results page and "Prečo?" show them, so a row never says one
// thing while its points or its witness say another.

#include <cstdint>
#include <string>

class CPNQuestion;
struct PropertyCheck;

// What grading found on the net of a requirement question. The question keeps it beside its
// points, but the file does not hold it: a graded test read again has it worked out anew
// (RecheckRequirements), so that older readers and the server see the layout they know.
struct RequirementResults
{
    enum class Found
    {
        Nothing,       // not graded, or not yet worked out again since the file was read
        Properties,    // the properties were decided: flags hold them
        NoTokens,      // an empty net or one without tokens: no row is met
        LeftToTeacher, // a limit or an undecided level ended the check: reason says which
    };
    Found found = Found::Nothing;
    // With Properties, the result flags; a liveness degree above 1 keeps the lowest level of the
    // transitions in the degree bits.
    std::uint32_t flags = 0;
    // With LeftToTeacher, why, as a phrase that follows "Otázka N: ".
    std::u16string reason;
    bool operator==(const RequirementResults&) const = default;
};

enum class RowAnswer
{
    Met,
    NotMet,
    LeftToTeacher,
};

struct RowDecision
{
    RowAnswer answer = RowAnswer::LeftToTeacher;
    // Why a row is left to the teacher, or why no row of an empty net is met; empty otherwise.
    std::u16string reason;
    bool operator==(const RowDecision&) const = default;
};

// The answer of the row that asks for the property (one of PropertyBits, PROP_LIVE for the
// liveness degree) from the question's requirements and its results. A row the question does not
// ask for is met: nothing is asked of the net there.
RowDecision DecideRow(const CPNQuestion& question, std::uint32_t property);

// The points the rows earn: the maximum times the rows met over the rows asked, truncated; -1
// when a row is left to the teacher; 0 when nothing is asked or no row can be met.
int RowPoints(const CPNQuestion& question);

// The results of a check of the question's net; whyNotScored is the reason grading gives when the
// check ended before it decided.
RequirementResults ResultsOfCheck(const PropertyCheck& check, std::u16string whyNotScored);
