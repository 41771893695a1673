#pragma once

// The commands that change which questions a test has, and the question list's rows that follow
// them: adding a question of a kind, deleting the current one, and numbering a test afresh when
// it is opened.

#include "model/prompt.h"
#include "questions/test.h"

#include <string>
#include <vector>

// The captions of the question list, row by row. A row keeps the caption it was given until its
// question is renamed, so a new question's row may read differently from its title.
class QuestionRows
{
public:
    void Add(int index, const std::u16string& caption);
    void SetText(int index, const std::u16string& caption);
    void Delete(int index);
    void Clear() { m_captions.clear(); }

    int Count() const { return static_cast<int>(m_captions.size()); }
    const std::vector<std::u16string>& Captions() const { return m_captions; }
    void Assign(std::vector<std::u16string> captions) { m_captions = std::move(captions); }

private:
    std::vector<std::u16string> m_captions;
};

// The decimal digits of a number, for the page's "%d" texts.
std::u16string NumberText(int value);
// "%d: %s" with the id and title, the row caption of a renamed or renumbered question.
std::u16string QuestionRowCaption(int id, const std::u16string& title);
// The question list's caption for a question added with the command of its kind.
std::u16string NewQuestionCaption(int kind, int id);

// The kind each of the seven add commands creates, by command id; 0 for any other id.
int QuestionKindOfCommand(int command);

// Gives a question the solution net the teacher draws when it has none, and starts the solution
// of a "Dokonči PN" question that is still empty as a copy of the net the student completes, so
// the teacher only adds what is missing. A solution with objects is never touched. True when the
// question changed.
bool PrepareSolutionNet(CPNQuestion& question);

// Adds a question of the kind with its defaults, under the test's next free id, in the next free
// row. Returns its caption; empty when there is no test.
std::u16string AddNewQuestion(CPNTest* test, int kind, QuestionRows& rows);

// Deletes the question with this id and its row and closes the gap in the rows after it. False
// when there was nothing to delete.
bool DeleteQuestion(CPNTest* test, int id, QuestionRows& rows, Prompt& prompt);

// Numbers the questions 0, 1, ... in the test's order, as ids and as rows, and fills the rows
// afresh; a test from the server (with an owner) keeps its question ids.
void RenumberTest(CPNTest& test, QuestionRows& rows);
