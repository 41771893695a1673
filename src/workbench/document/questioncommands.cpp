#include "questioncommands.h"

#include "commandids.h"
#include "questions/questionkinds.h"

#include <algorithm>

std::u16string NumberText(int value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

void QuestionRows::Add(int index, const std::u16string& caption)
{
    if (index < 0 || index > Count())
        index = Count();
    m_captions.insert(m_captions.begin() + index, caption);
}

void QuestionRows::SetText(int index, const std::u16string& caption)
{
    if (index >= 0 && index < Count())
        m_captions[static_cast<std::size_t>(index)] = caption;
}

void QuestionRows::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_captions.erase(m_captions.begin() + index);
}

std::u16string QuestionRowCaption(int id, const std::u16string& title)
{
    return NumberText(id) + u": " + title;
}

std::u16string NewQuestionCaption(int kind, int id)
{
    return QuestionRowCaption(id, CPNQuestion::DefaultTitle(kind));
}

int QuestionKindOfCommand(int command)
{
    for (const QuestionKindInfo& info : QuestionKinds()) {
        if (info.addCommand != 0 && info.addCommand == command)
            return info.kind;
    }
    return 0;
}

bool PrepareSolutionNet(CPNQuestion& question)
{
    const int kind = question.GetKind();
    if (kind != QUESTION_COMPLETE_NET && kind != QUESTION_DRAW_NET)
        return false;
    const CPNPetriNet* solution = question.GetSolutionNet();
    if (solution != nullptr && !solution->IsEmpty())
        return false;
    const CPNPetriNet* completed = question.GetNet();
    if (kind == QUESTION_COMPLETE_NET && completed != nullptr && !completed->IsEmpty()) {
        // A copy through the archive: the template's selection stays on its own page.
        question.SetSolutionNet(completed->Clone());
        return true;
    }
    if (solution != nullptr)
        return false;
    question.SetSolutionNet(std::make_unique<CPNPetriNet>());
    return true;
}

std::u16string AddNewQuestion(CPNTest* test, int kind, QuestionRows& rows)
{
    if (test == nullptr)
        return {};
    const int id = test->NextQuestionID();
    std::u16string caption = NewQuestionCaption(kind, id);
    const int row = rows.Count();
    rows.Add(row, caption);
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDefault(static_cast<QuestionKind>(kind), id);
    question->SetListIndex(row);
    PrepareSolutionNet(*question);
    test->AddQuestion(std::move(question));
    return caption;
}

bool DeleteQuestion(CPNTest* test, int id, QuestionRows& rows, Prompt& prompt)
{
    if (test == nullptr || test->IsEmpty())
        return false;
    const auto found = std::find_if(test->Questions().begin(), test->Questions().end(),
                                    [id](const auto& question) { return question->GetID() == id; });
    if (found == test->Questions().end())
        return false;
    const int row = (*found)->GetListIndex();
    rows.Delete(row);
    if (!test->RemoveQuestion(id))
        prompt.Tell(u"Nastala chyba pri mazaní otázok. Vytvorte nový test prosím.");
    for (const auto& question : test->Questions()) {
        if (question->GetListIndex() > row)
            question->SetListIndex(question->GetListIndex() - 1);
    }
    return true;
}

void RenumberTest(CPNTest& test, QuestionRows& rows)
{
    rows.Clear();
    // The server knows the questions of a test it handed out by their numbers, and matches a
    // hand-in's answers by them: a test with an owner keeps its numbers.
    const bool keepIds = !test.GetOwner().empty();
    int k = 0;
    for (const auto& question : test.Questions()) {
        if (!keepIds)
            question->SetID(k);
        rows.Add(k, QuestionRowCaption(question->GetID(), question->GetTitle()));
        question->SetListIndex(k);
        ++k;
    }
}
