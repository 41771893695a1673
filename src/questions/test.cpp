#include "test.h"

#include "model/textcodec.h"

#include <string>

CPNTest::CPNTest() = default;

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
           << static_cast<std::int32_t>(Questions().size());
        for (const auto& question : Questions())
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
    m_questions.PushBack(std::move(question));
    ++m_count;
    return true;
}

bool CPNTest::RemoveQuestion(int id)
{
    if (!m_questions.RemoveFirst([id](const auto& question) { return question->GetID() == id; }))
        return false;
    --m_count;
    m_questions.Unplace();
    return true;
}

int CPNTest::NextQuestionID() const
{
    int candidate = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& question : Questions()) {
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
    return m_questions.Find([id](const auto& question) { return question->GetID() == id; });
}

bool CPNTest::SelectByListIndex(int index)
{
    return m_questions.Find([index](const auto& question) { return question->GetListIndex() == index; });
}

bool CPNTest::First()
{
    return m_questions.First();
}

bool CPNTest::Next()
{
    return m_questions.Next();
}

bool CPNTest::Last()
{
    return m_questions.Last();
}

std::shared_ptr<CPNQuestion> CPNTest::GetCurrentShared() const
{
    const auto* entry = m_questions.Current();
    return entry ? *entry : nullptr;
}

CPNQuestion* CPNTest::GetCurrent() const
{
    return GetCurrentShared().get();
}

TestTotals CPNTest::Totals() const
{
    TestTotals totals;
    for (const auto& question : Questions()) {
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
        text += "-" + std::to_string(totals.earned + totals.pending) + " z " +
                std::to_string(totals.maximum) + " *";
    return FromUtf8(text);
}
