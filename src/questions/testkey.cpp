#include "testkey.h"

#include "question.h"
#include "questionkinds.h"
#include "test.h"

void RemoveKey(CPNTest& test, KeyRemoval removal)
{
    for (const auto& question : test.Questions()) {
        for (int i = 0; i < question->GetItemCount(); ++i) {
            if (AnswerOf(question->GetKind()) == AnswerField::Ticks)
                question->SetKeyTick(i, false);
            else if (AnswerOf(question->GetKind()) == AnswerField::Pairs)
                question->SetKeyPair(i, -1);
        }
        question->SetSolutionNet(nullptr);
        if (removal == KeyRemoval::KeyAndPoints) {
            question->SetPoints(0);
            question->SetRequirementResults({});
        }
    }
}

bool HasKey(const CPNTest& test)
{
    for (const auto& question : test.Questions()) {
        if (question->GetSolutionNet())
            return true;
        for (int i = 0; i < question->GetItemCount(); ++i) {
            if (AnswerOf(question->GetKind()) == AnswerField::Ticks && question->GetKeyTick(i))
                return true;
            if (AnswerOf(question->GetKind()) == AnswerField::Pairs && question->GetKeyPair(i) >= 0)
                return true;
        }
    }
    return false;
}

bool IsExamTest(const CPNTest& test)
{
    return !test.GetOwner().empty() && test.IsOpen() && !test.Questions().empty() && !HasKey(test);
}
