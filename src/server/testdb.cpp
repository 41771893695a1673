#include "testdb.h"

#include <filesystem>
#include <iostream>

CPNTestDB::CPNTestDB() : m_cursor(m_tests.end()) {}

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

bool CPNTestDB::First()
{
    if (m_tests.empty())
        return false;
    m_cursor = m_tests.begin();
    return true;
}

bool CPNTestDB::Next()
{
    if (m_cursor == m_tests.end() || std::next(m_cursor) == m_tests.end())
        return false;
    ++m_cursor;
    return true;
}

CPNTest* CPNTestDB::GetCurrent() const
{
    if (m_tests.empty())
        return nullptr;
    return m_cursor == m_tests.end() ? m_tests.front().get() : m_cursor->get();
}

void CPNTestDB::AddTest(std::unique_ptr<CPNTest> test)
{
    if (!test)
        return;
    const bool hadCursor = m_cursor != m_tests.end();
    m_tests.push_front(std::move(test));
    if (!hadCursor)
        m_cursor = m_tests.begin();
}

std::unique_ptr<CPNTest> CPNTestDB::RemoveTest(const CPNTest* test)
{
    for (auto it = m_tests.begin(); it != m_tests.end(); ++it) {
        if (it->get() == test) {
            std::unique_ptr<CPNTest> removed = std::move(*it);
            m_tests.erase(it);
            m_cursor = m_tests.begin();
            return removed;
        }
    }
    return nullptr;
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
        std::cout << "Cannot open file: " << fileName << std::endl;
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
        m_cursor = m_tests.begin();
    }
    return load;
}

bool CPNTestDB::Save(const std::string& fileName) const
{
    CArchive ar(ServerClasses());
    Store(ar);
    if (!WriteFileBytes(fileName, ar.Bytes())) {
        std::cout << "Cannot write to file: " << fileName << std::endl;
        return false;
    }
    return true;
}
