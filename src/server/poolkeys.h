#pragma once

// A key corrected in the question pool ("quesdb") reaches the tests generated from it: each
// student's copy of a question takes the pool's key, mapped through the order that student got
// (choose options and the right column of pairs are shuffled per student, so the key follows the
// texts, not the positions). Texts, answers and points stay as they are.

#include <optional>
#include <string>
#include <vector>

class CPNQuestion;
class ServedFolder;

// Puts the pool question's key on the student's copy of it; false, with nothing changed, when
// the two do not match (another kind, other texts, texts that repeat).
bool TakeKeyFromPool(CPNQuestion& given, const CPNQuestion& pool);

struct PoolKeysReport
{
    int questionsUpdated = 0;               // copies whose key was taken from the pool
    std::vector<std::u16string> mismatches; // "jan, test 3, otázka 7", for copies that do not match
    std::u16string failure;                 // nothing changed: the pool or "testdb" cannot be used
};

// Takes the pool's keys into every test of "testdb" (those with the id, of the student, when
// given), under the databases' lock.
PoolKeysReport TakeKeysFromPool(const ServedFolder& folder, std::optional<int> testId,
                                const std::optional<std::u16string>& login);
