#pragma once

// The commands that change which questions a test has, and keep the question list's rows in step
// with them: adding a question of a kind, deleting the current one, and numbering a test afresh
// when it is handed to the view.

#include "model/prompt.h"
#include "questions/test.h"

#include <string>

// The rows of the question list as these commands see them.
class QuestionListRows
{
public:
    virtual ~QuestionListRows() = default;
    virtual void AddQuestionItem(int index, const std::u16string& caption) = 0;
    virtual void SetQuestionItemText(int index, const std::u16string& caption) = 0;
    virtual void DeleteQuestionItem(int index) = 0;
    virtual void ClearQuestionList() = 0;
};

// The kind each of the seven add commands creates, by command id; 0 for any other id.
int QuestionKindOfCommand(int command);

// Adds a question of the kind with its defaults, in the next free row, and makes it current.
// Returns its caption; empty when there is no test.
std::u16string AddNewQuestion(CPNTest* test, int kind, int& listCounter, QuestionListRows& rows);

// Deletes the current question and its row and closes the gap in the rows after it; the last
// question of the test's list becomes current. False when there was nothing to delete.
bool DeleteCurrentQuestion(CPNTest* test, int& listCounter, QuestionListRows& rows, Prompt& prompt);

// Numbers the questions 0, 1, ... in the test's order, as ids and as rows, and fills the list
// from an empty one.
void RenumberTest(CPNTest& test, int& listCounter, QuestionListRows& rows);
