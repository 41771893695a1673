#include "test.h"

#include "model/textcodec.h"

#include <string>

CPNTest::CPNTest() : m_cursor(m_questions.end()) {}

CPNTest::~CPNTest() = default;

const CRuntimeClass& CPNTest::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNTest", 1,
                                   []() -> std::unique_ptr<CObject> { return std::make_unique<CPNTest>(); }};
    return cls;
}

void CPNTest::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_owner << static_cast<std::int32_t>(m_id) << m_open << m_timeLimit
           << static_cast<std::int32_t>(m_questions.size());
        for (const auto& question : m_questions)
            ar.WriteObject(question.get());
        return;
    }
    std::int32_t count = 0;
    ar >> m_owner >> m_id >> m_open >> m_timeLimit >> count;
    for (std::int32_t i = 0; i < count; ++i) {
        std::shared_ptr<CPNQuestion> question = ar.ReadShared<CPNQuestion>();
        if (question)
            AddQuestion(std::move(question));
    }
    m_checkLocked = false;
}

bool CPNTest::AddQuestion(std::shared_ptr<CPNQuestion> question)
{
    if (!question)
        return false;
    m_questions.push_front(std::move(question));
    ++m_count;
    return true;
}

bool CPNTest::RemoveQuestion(int id)
{
    for (auto it = m_questions.begin(); it != m_questions.end(); ++it) {
        if ((*it)->GetID() == id) {
            m_questions.erase(it);
            --m_count;
            m_cursor = m_questions.end();
            return true;
        }
    }
    return false;
}

int CPNTest::NextQuestionID() const
{
    int candidate = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& question : m_questions) {
            if (question->GetID() == candidate) {
                ++candidate;
                taken = true;
                break;
            }
        }
    }
    return candidate;
}

bool CPNTest::SelectByID(int id)
{
    for (auto it = m_questions.begin(); it != m_questions.end(); ++it) {
        if ((*it)->GetID() == id) {
            m_cursor = it;
            return true;
        }
    }
    return false;
}

bool CPNTest::SelectByListIndex(int index)
{
    for (auto it = m_questions.begin(); it != m_questions.end(); ++it) {
        if ((*it)->GetListIndex() == index) {
            m_cursor = it;
            return true;
        }
    }
    return false;
}

bool CPNTest::First()
{
    m_cursor = m_questions.begin();
    return m_cursor != m_questions.end();
}

bool CPNTest::Next()
{
    if (m_cursor == m_questions.end())
        return false;
    auto next = std::next(m_cursor);
    if (next == m_questions.end())
        return false;
    m_cursor = next;
    return true;
}

std::shared_ptr<CPNQuestion> CPNTest::GetCurrentShared() const
{
    if (m_questions.empty())
        return nullptr;
    return m_cursor == m_questions.end() ? m_questions.front() : *m_cursor;
}

CPNQuestion* CPNTest::GetCurrent() const
{
    return GetCurrentShared().get();
}

TestTotals CPNTest::Totals() const
{
    TestTotals totals;
    for (const auto& question : m_questions) {
        totals.maximum += question->GetMaxPoints();
        if (question->GetPoints() == -1)
            totals.pending += question->GetMaxPoints();
        else
            totals.earned += question->GetPoints();
    }
    return totals;
}

std::u16string FormatTotals(const TestTotals& totals)
{
    std::string text = "CELKOVÝ POČET BODOV: " + std::to_string(totals.earned);
    if (totals.pending == 0)
        text += " z " + std::to_string(totals.maximum);
    else
        text += "-" + std::to_string(totals.earned + totals.pending) + " z " + std::to_string(totals.maximum) + " *";
    return FromUtf8(text);
}
