#include "questioncommands.h"

#include "questionpage.h"

int QuestionKindOfCommand(int command)
{
    switch (command) {
    case 32777:
        return QUESTION_CHOOSE;
    case 32774:
        return QUESTION_PAIRS;
    case 32778:
        return QUESTION_COMPLETE_NET;
    case 32776:
        return QUESTION_COMPLETE_NET_REQ;
    case 32780:
        return QUESTION_DRAW_NET;
    case 32781:
        return QUESTION_DRAW_NET_REQ;
    case 32782:
        return QUESTION_DRAW_NET_UNGRADED;
    default:
        return 0;
    }
}

std::u16string AddNewQuestion(CPNTest* test, int kind, int& listCounter, QuestionListRows& rows)
{
    if (test == nullptr)
        return {};
    const int id = test->NextQuestionID();
    std::u16string caption = NewQuestionCaption(kind, id);
    rows.AddQuestionItem(listCounter, caption);
    std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDefault(static_cast<QuestionKind>(kind), id);
    question->SetListIndex(listCounter);
    ++listCounter;
    test->AddQuestion(std::move(question));
    test->SelectByID(id);
    return caption;
}

bool DeleteCurrentQuestion(CPNTest* test, int& listCounter, QuestionListRows& rows, Prompt& prompt)
{
    if (test == nullptr || test->IsEmpty())
        return false;
    const CPNQuestion* current = test->GetCurrent();
    const int row = current->GetListIndex();
    const int id = current->GetID();
    rows.DeleteQuestionItem(row);
    --listCounter;
    if (!test->RemoveQuestion(id))
        prompt.Tell(u"Nastala chyba pri mazaní otázok. Vytvorte nový test prosím.");
    if (test->First()) {
        do {
            CPNQuestion* question = test->GetCurrent();
            if (question->GetListIndex() > row)
                question->SetListIndex(question->GetListIndex() - 1);
        } while (test->Next());
    }
    return true;
}

void RenumberTest(CPNTest& test, int& listCounter, QuestionListRows& rows)
{
    rows.ClearQuestionList();
    listCounter = 0;
    int k = 0;
    for (const auto& question : test.Questions()) {
        question->SetID(k);
        rows.AddQuestionItem(listCounter, QuestionRowCaption(k, question->GetTitle()));
        question->SetListIndex(listCounter);
        ++listCounter;
        ++k;
    }
}
