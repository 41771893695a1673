#include "testdb.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

CPNTestDB::CPNTestDB() = default;

CPNTestDB::~CPNTestDB() = default;

const CRuntimeClass& CPNTestDB::RuntimeClass()
{
    static const CRuntimeClass cls{
        "CPNTestDB", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNTestDB>(); }};
    return cls;
}

void CPNTestDB::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    while (!ar.AtEnd()) {
        std::unique_ptr<CPNTest> test = ar.ReadOwned<CPNTest>();
        if (test)
            AddTest(std::move(test));
    }
}

void CPNTestDB::Store(CArchive& ar) const
{
    // Oldest first, so that loading, which adds at the front, gives back the same list.
    for (auto it = m_tests.rbegin(); it != m_tests.rend(); ++it)
        ar.WriteObject(it->get());
}

void CPNTestDB::AddTest(std::unique_ptr<CPNTest> test)
{
    if (!test)
        return;
    m_tests.push_front(std::move(test));
}

std::unique_ptr<CPNTest> CPNTestDB::RemoveTest(const CPNTest* test)
{
    const auto found = std::find_if(m_tests.begin(), m_tests.end(),
                                    [test](const auto& entry) { return entry.get() == test; });
    if (found == m_tests.end())
        return nullptr;
    std::unique_ptr<CPNTest> removed = std::move(*found);
    m_tests.erase(found);
    return removed;
}

int CPNTestDB::NextFreeID() const
{
    int candidate = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& test : m_tests) {
            if (test->GetID() == candidate) {
                ++candidate;
                taken = true;
                break;
            }
        }
    }
    return candidate;
}

DatabaseLoad CPNTestDB::Load(const std::string& fileName)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const std::exception&) {
        // A missing file is the normal first run and an unreadable one the callers report in
        // their own words, so nothing is printed here.
        std::error_code error;
        return std::filesystem::exists(std::filesystem::u8path(fileName), error) ? DatabaseLoad::Unreadable
                                                                                 : DatabaseLoad::Missing;
    }
    try {
        CArchive ar(bytes, ServerClasses());
        Serialize(ar);
    } catch (const ArchiveError&) {
        std::cout << "Damaged file: " << fileName << std::endl;
        return DatabaseLoad::Damaged;
    }
    return DatabaseLoad::Loaded;
}

DatabaseLoad CPNTestDB::Reload(const std::string& fileName)
{
    CPNTestDB fresh;
    const DatabaseLoad load = fresh.Load(fileName);
    if (load == DatabaseLoad::Loaded || load == DatabaseLoad::Missing) {
        m_tests = std::move(fresh.m_tests);
    }
    return load;
}

std::vector<std::uint8_t> CPNTestDB::Bytes() const
{
    CArchive ar(ServerClasses());
    Store(ar);
    return ar.Bytes();
}

bool CPNTestDB::Save(const std::string& fileName) const
{
    if (!WriteFileBytes(fileName, Bytes())) {
        std::cout << "Cannot write to file: " << fileName << std::endl;
        return false;
    }
    return true;
}
