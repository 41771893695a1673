#include "importdocument.h"

#include "questions/test.h"

std::unique_ptr<CPNTest> MakeFreeDrawingTest(std::unique_ptr<CPNPetriNet> net)
{
    auto test = std::make_unique<CPNTest>();
    std::shared_ptr<CPNQuestion> question =
        CPNQuestion::MakeDefault(QUESTION_FREE_DRAWING, test->NextQuestionID());
    question->SetNet(net ? std::move(net) : std::make_unique<CPNPetriNet>());
    question->SetListIndex(0);
    const int id = question->GetID();
    test->AddQuestion(std::move(question));
    test->SelectByID(id);
    return test;
}
