#pragma once

// The document of the workbench: the file the open test came from or goes to, its title and the
// modified flag, and the file format. The test itself lives in the view; the document reaches it
// through DocumentView while saving and loading.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPNTest;

// The view's side of saving and loading.
class DocumentView
{
public:
    virtual ~DocumentView() = default;
    virtual CPNTest* GetTest() const = 0;
    virtual void SetTest(std::unique_ptr<CPNTest> test) = 0;
    // Whether the connection check is requested, stored in the file's first byte.
    virtual bool GetConnectionCheck() const = 0;
    // Locks the check of the view's test and switches the check off.
    virtual void MarkSolutionCopy() = 0;
    virtual void SetConnectionCheck(bool requested, bool active) = 0;
};

class COrvaneDoc
{
public:
    enum class LoadResult
    {
        Loaded,
        CannotOpen,
        Damaged,
    };

    explicit COrvaneDoc(DocumentView& view) : m_view(view) {}

    // A solution copy's path ends in "Ovns", in exactly that case.
    static bool IsSolutionCopy(const std::string& path);

    // No path, titled "Untitled", unmodified; the caller marks it modified when a new test is made.
    void OnNewDocument();
    // Reads the file into the view and takes its path; on failure nothing changes and, for a
    // damaged file, errorText says why.
    LoadResult OnOpenDocument(const std::string& path, std::string* errorText = nullptr);
    // Writes the view's test to the file and takes its path; false when it cannot be written.
    bool OnSaveDocument(const std::string& path);

    // The bytes of the document as Serialize stores them; a solution copy is empty.
    std::vector<std::uint8_t> Store(bool solutionCopy);
    // Loads bytes read from a file; throws ArchiveError when they are no test document.
    void Load(const std::vector<std::uint8_t>& bytes, bool solutionCopy);

    const std::string& GetPathName() const { return m_path; }
    // The file name of the path, or "Untitled".
    std::string GetTitle() const;
    // Set by New and New Test, or when the test differs from what was last saved or loaded: edits
    // count even when nobody marked the document.
    bool IsModified() const;
    void SetModifiedFlag(bool modified = true);

private:
    std::vector<std::uint8_t> CurrentState() const;

    DocumentView& m_view;
    std::string m_path;
    bool m_modified = false;
    std::vector<std::uint8_t> m_savedState;
};
