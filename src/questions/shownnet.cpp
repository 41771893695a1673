#include "shownnet.h"

#include "question.h"

CPNPetriNet* NetShown(const CPNQuestion& question, bool showSolution, bool editMode, bool testOpen)
{
    if (showSolution && (editMode || !testOpen) && question.GetSolutionNet())
        return question.GetSolutionNet();
    return question.GetNet();
}
