#pragma once

// The key of a test: the ticks and pairs of the key and the solution nets. An exam test goes to
// its student without it (the server keeps its own full copy and grades with that), and its
// graded copy comes back without it until the teacher releases the solutions. The file format is
// the same: an empty key is an empty key.

class CPNTest;

enum class KeyRemoval
{
    KeyAndPoints, // a test handed out: nothing graded yet
    KeyOnly,      // a graded test: the student keeps his points and results
};

// Empties the key of every question: no ticks and no pairs of the key, no solution nets, and with
// KeyAndPoints no points already set. Texts, items, the nets to complete, the required properties
// and the maximum points stay.
void RemoveKey(CPNTest& test, KeyRemoval removal = KeyRemoval::KeyAndPoints);

// True when some question carries a key: a ticked option or a pair of the key, or a solution net.
bool HasKey(const CPNTest& test);

// A test handed out for an exam: it has an owner, is open for answering and carries no key. The
// workbench hands it in to be graded on the server instead of grading it itself.
bool IsExamTest(const CPNTest& test);
