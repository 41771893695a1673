#pragma once

// The tests assigned to students, newest first. The file "testdb" holds one test
// reference after another in one archive, oldest first, so the questions that generated tests
// share with the pool are written once; a file of one test reads as a list of one.

#include "questions/test.h"
#include "userdb.h"

#include <list>
#include <memory>
#include <string>

class CPNTestDB : public CObject
{
public:
    using TestList = std::list<std::unique_ptr<CPNTest>>;

    CPNTestDB();
    ~CPNTestDB() override;

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    // Loading reads tests until the end of the archive and adds each at the front.
    void Serialize(CArchive& ar) override;

    bool IsEmpty() const { return m_tests.empty(); }
    // Newest first.
    const TestList& Tests() const { return m_tests; }

    void AddTest(std::unique_ptr<CPNTest> test);
    // Takes the test out of the list and hands it back; null when the list does not hold it.
    std::unique_ptr<CPNTest> RemoveTest(const CPNTest* test);
    // The smallest id from 0 up that no test of the list has.
    int NextFreeID() const;

    // A damaged file keeps the whole tests read before the damage, with a line on the output.
    DatabaseLoad Load(const std::string& fileName);
    // Makes the list what the file holds now, for a writer that changes it under the database
    // lock: a missing file reads as no tests, a file that does not load whole leaves the list as
    // it was.
    DatabaseLoad Reload(const std::string& fileName);
    // Written through a temporary file renamed over the old one; false when it cannot be.
    bool Save(const std::string& fileName) const;
    // What Save writes.
    std::vector<std::uint8_t> Bytes() const;

private:
    void Store(CArchive& ar) const;

    TestList m_tests;
};
