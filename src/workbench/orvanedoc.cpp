#include "orvanedoc.h"

#include "model/archive.h"
#include "questions/testdocument.h"

#include <filesystem>

namespace {
constexpr std::string_view SolutionSuffix = "Ovns";
} // namespace

bool COrvaneDoc::IsSolutionCopy(const std::string& path)
{
    return path.size() >= SolutionSuffix.size() && path.ends_with(SolutionSuffix);
}

void COrvaneDoc::OnNewDocument()
{
    m_path.clear();
    SetModifiedFlag(false);
}

std::vector<std::uint8_t> COrvaneDoc::CurrentState() const
{
    return WriteTestDocument(m_view.GetConnectionCheck(), m_view.GetTest());
}

bool COrvaneDoc::IsModified() const
{
    return m_modified || CurrentState() != m_savedState;
}

void COrvaneDoc::SetModifiedFlag(bool modified)
{
    m_modified = modified;
    if (!modified)
        m_savedState = CurrentState();
}

std::string COrvaneDoc::GetTitle() const
{
    if (m_path.empty())
        return "Untitled";
    const std::u8string name = std::filesystem::u8path(m_path).filename().u8string();
    return {name.begin(), name.end()};
}

std::vector<std::uint8_t> COrvaneDoc::Store(bool solutionCopy)
{
    if (solutionCopy) {
        m_view.MarkSolutionCopy();
        return {};
    }
    return WriteTestDocument(m_view.GetConnectionCheck(), m_view.GetTest());
}

void COrvaneDoc::Load(const std::vector<std::uint8_t>& bytes, bool solutionCopy)
{
    bool check = false;
    if (!solutionCopy) {
        // Parsed whole before the view is touched, so a damaged file changes nothing.
        TestDocument document = ReadTestDocument(bytes);
        check = document.connectionCheck;
        m_view.SetTest(std::move(document.test));
    } else {
        // A solution copy holds no bytes: the test already shown becomes the solution copy's.
        m_view.MarkSolutionCopy();
    }
    const CPNTest* test = m_view.GetTest();
    const bool locked = test && test->IsCheckLocked();
    m_view.SetConnectionCheck(check && !locked, check && !locked);
}

COrvaneDoc::LoadResult COrvaneDoc::OnOpenDocument(const std::string& path, std::string* errorText)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        return LoadResult::CannotOpen;
    }
    try {
        Load(bytes, IsSolutionCopy(path));
    } catch (const std::exception& error) {
        if (errorText)
            *errorText = error.what();
        return LoadResult::Damaged;
    }
    m_path = path;
    SetModifiedFlag(false);
    return LoadResult::Loaded;
}

bool COrvaneDoc::OnSaveDocument(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = Store(IsSolutionCopy(path));
    if (!WriteFileBytes(path, bytes))
        return false;
    m_path = path;
    SetModifiedFlag(false);
    return true;
}
