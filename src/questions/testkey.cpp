#include "testkey.h"

#include "question.h"
#include "test.h"

void RemoveKey(CPNTest& test, KeyRemoval removal)
{
    for (const auto& question : test.Questions()) {
        for (int i = 0; i < question->GetItemCount(); ++i) {
            if (question->GetKind() == QUESTION_CHOOSE)
                question->SetKeyTick(i, false);
            else if (question->GetKind() == QUESTION_PAIRS)
                question->SetKeyPair(i, -1);
        }
        question->SetSolutionNet(nullptr);
        if (removal == KeyRemoval::KeyAndPoints) {
            question->SetPoints(0);
            question->SetResultFlags(0);
        }
    }
}

bool HasKey(const CPNTest& test)
{
    for (const auto& question : test.Questions()) {
        if (question->GetSolutionNet())
            return true;
        for (int i = 0; i < question->GetItemCount(); ++i) {
            if (question->GetKind() == QUESTION_CHOOSE && question->GetKeyTick(i))
                return true;
            if (question->GetKind() == QUESTION_PAIRS && question->GetKeyPair(i) >= 0)
                return true;
        }
    }
    return false;
}

bool IsExamTest(const CPNTest& test)
{
    return !test.GetOwner().empty() && test.IsOpen() && !test.Questions().empty() && !HasKey(test);
}
