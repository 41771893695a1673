#pragma once

// A test that holds one free drawing with a given net, as a new document of the workbench does:
// what an imported net becomes when it is not put into the net on the page.

#include <memory>

class CPNPetriNet;
class CPNTest;

std::unique_ptr<CPNTest> MakeFreeDrawingTest(std::unique_ptr<CPNPetriNet> net);
