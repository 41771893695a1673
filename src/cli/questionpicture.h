#pragma once

// The picture half of orvane-cli export. It needs Qt at run time, so it is its own file: a build
// without the Qt programs gets a stand-in that says pictures are not available.

#include <string>

class CPNQuestion;
class CPNTest;

// Draws the question's page as a student sees it, or with solution as the teacher sees the
// solution, into path in the format ("png", "svg" or "pdf"); the error in Slovak, empty when done.
std::u16string ExportQuestionPicture(const CPNTest& test, CPNQuestion& question, bool solution,
                                     const std::string& format, const std::string& path, double scale);
