#pragma once

// The test generator dialog without its widgets: the rows of kinds with their control numbers,
// the counts and point values the dialog opens with, the recount of a kind, and "Generuj" from
// the texts of the fields to the new tests, kept in "testdb" and handed out to every student who
// is not at work on his current test.

#include "brellissession.h"
#include "generationworkflow.h"
#include "questions/questionkinds.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Prompt;

// The dialog's controls for one kind; the kinds come in the order of the registry's generator
// kinds, and the registry says whether the row is on.
struct GeneratorRow
{
    int kind; // its caption is the kind's generator label
    int requestedId;
    int availableId;
    int pointsId;
    int filterId;
    int frame; // index into kGeneratorFrames
};

inline constexpr std::array<std::u16string_view, 3> kGeneratorFrames = {
    u"Textové otázky", u"Otázky na dokončenie PN", u"Otázky na kreslenie PN"};

inline constexpr std::array<GeneratorRow, 8> kGeneratorRows = {{
    {QUESTION_CHOOSE, 1013, 1016, 1007, 1021, 0},
    {QUESTION_PAIRS, 1014, 1017, 1008, 1022, 0},
    {QUESTION_WRITE_ANSWER, 1015, 1018, 1009, 1023, 0},
    {QUESTION_COMPLETE_NET, 1019, 1028, 1010, 1025, 1},
    {QUESTION_COMPLETE_NET_REQ, 1020, 1029, 1011, 1026, 1},
    {QUESTION_DRAW_NET, 1024, 1030, 1012, 1027, 2},
    {QUESTION_DRAW_NET_REQ, 1031, 1034, 1032, 1033, 2},
    {QUESTION_DRAW_NET_UNGRADED, 1035, 1003, 1036, 1037, 2},
}};
inline constexpr std::size_t kGeneratorRowCount = kGeneratorRows.size();

// A row is on when generated tests may hold its kind; an off row asks for none.
bool IsRowEnabled(const GeneratorRow& row);

inline constexpr int kTestTimeId = 1004;

// What the fields of the dialog hold, row by row in the order of kGeneratorRows.
struct GeneratorFields
{
    std::array<std::u16string, kGeneratorRowCount> requested;
    std::array<std::u16string, kGeneratorRowCount> points;
    std::array<bool, kGeneratorRowCount> filter{};
    std::u16string minutes;
    bool exam = true; // "Skúška"; clear for "Cvičný test"
};

struct GenerateOutcome
{
    enum class Action
    {
        Close, // the dialog closes with IDOK
        Stay,  // the dialog stays open; message says why
    };
    Action action = Action::Close;
    std::u16string message;      // a message box for the operator, empty for none
    int invalidControlId = 0;    // the field that holds no number, 0 for none
    std::u16string summary;      // for the main window's status line
    std::vector<CPNTest*> tests; // the new tests
};

// Reads a whole number as the dialog's fields hold it: blanks around it are allowed, an empty
// text reads as the empty value. False for anything else or a number outside [low, high].
bool ParseWholeNumber(std::u16string_view text, long long low, long long high, long long emptyValue,
                      long long& value);

class GeneratorForm
{
public:
    GeneratorForm(BrellisSession& session, std::uint32_t seed);

    // The counts shown for each row; all rows start with their kind's number of pool questions.
    const std::array<int, kGeneratorRowCount>& Available() const { return m_available; }
    // The distinct point values of the row's kind as texts, sorted as text.
    std::vector<std::u16string> PointTexts(int row) const;

    // After a selection in the row's points field or a click on its filter box: with the box
    // ticked the count becomes the number of questions worth the points shown, with the box
    // clear the number of the kind's questions.
    int Recount(int row, bool filter, std::u16string_view pointsText);

    // Students who fetched their current test and have not handed it in get a new one only when
    // the operator says yes to the one question that lists them.
    GenerateOutcome Generate(const GeneratorFields& fields, Prompt& prompt);

    // The question asked before replacing the tests these students fetched.
    static std::u16string ReplaceFetchedQuestion(const std::vector<std::u16string>& logins);

private:
    BrellisSession& m_session;
    GenerationWorkflow m_workflow;
    std::array<int, kGeneratorRowCount> m_available{};
};
