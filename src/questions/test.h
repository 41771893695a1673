#pragma once

// A test: an ordered list of questions, in the order the teacher added them, with its number, the login it
// was made for, the open flag and a time limit. Questions are shared so that the server's generated tests can
// refer to the questions of its pool without owning them alone.

#include "model/archive.h"
#include "model/cursorlist.h"
#include "question.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// Summed in 64 bits: a file may list one question worth 32767 points tens of thousands of times.
struct TestTotals
{
    std::int64_t earned = 0;
    std::int64_t pending = 0; // worth of the questions left to the teacher (points -1)
    std::int64_t maximum = 0;
};

class CPNTest : public CObject
{
public:
    using QuestionList = std::list<std::shared_ptr<CPNQuestion>>;

    CPNTest();
    ~CPNTest() override;

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    // Puts the question at the back, so a test lists its questions in the order they were added
    // and a stored test reads back in the order it was written; false for null.
    bool AddQuestion(std::shared_ptr<CPNQuestion> question);
    // Unlinks the first question with this id; the cursor must be set again afterwards.
    bool RemoveQuestion(int id);
    // The smallest number from 0 up that no question has as its id.
    int NextQuestionID() const;
    bool SelectByID(int id);
    bool SelectByListIndex(int index);
    bool First();
    bool Next();
    bool Last();
    CPNQuestion* GetCurrent() const;
    std::shared_ptr<CPNQuestion> GetCurrentShared() const;
    bool IsEmpty() const { return m_questions.IsEmpty(); }
    int GetCount() const { return m_count; }
    // The questions front to back, for walks that must leave the cursor alone.
    const QuestionList& Questions() const { return m_questions.Items(); }

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    const std::u16string& GetOwner() const { return m_owner; }
    void SetOwner(std::u16string owner) { m_owner = std::move(owner); }
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }
    std::int64_t GetTimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(std::int64_t seconds) { m_timeLimit = seconds; }
    bool IsCheckLocked() const { return m_checkLocked; }
    void SetCheckLocked(bool locked) { m_checkLocked = locked; }

    TestTotals Totals() const;

private:
    int m_id = 0;
    bool m_checkLocked = false;
    std::u16string m_owner;
    bool m_open = true;
    std::int64_t m_timeLimit = 0;
    int m_count = 0;
    CursorList<std::shared_ptr<CPNQuestion>> m_questions;
};

// "CELKOVÝ POČET BODOV: 10 z 20", or with pending questions "CELKOVÝ POČET BODOV: 10-15 z 20 *".
std::u16string FormatTotals(const TestTotals& totals);
