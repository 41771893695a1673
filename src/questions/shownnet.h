#pragma once

// Which of a question's nets its page shows, for the workbench's page and editor as well as for
// pictures and exports made from the command line.

class CPNPetriNet;
class CPNQuestion;

// The solution net while the solution is shown to someone who may see it (edit mode, or the test
// is no longer open), the question's net otherwise. A question without a solution net shows its
// net.
CPNPetriNet* NetShown(const CPNQuestion& question, bool showSolution, bool editMode, bool testOpen);
