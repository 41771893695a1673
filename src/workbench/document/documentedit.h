#pragma once

// A change of the open test under way, given out by the document: the test may change while it
// is open, and what changed becomes one undoable step when it is finished or destroyed. The name
// may follow what the change turned out to be (a press becomes a drag or an arc).

#include <string>

class WorkbenchDocument;

class DocumentEdit
{
public:
    // An edit of nothing, which finishes nothing.
    DocumentEdit() = default;
    DocumentEdit(DocumentEdit&& other) noexcept;
    DocumentEdit& operator=(DocumentEdit&& other);
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;
    ~DocumentEdit();

    bool IsOpen() const { return m_document != nullptr; }
    const std::u16string& Name() const { return m_name; }
    void Rename(std::u16string name) { m_name = std::move(name); }
    // Takes the step now; the handle then holds nothing.
    void Finish();

private:
    friend class WorkbenchDocument;
    DocumentEdit(WorkbenchDocument& document, std::u16string name);

    WorkbenchDocument* m_document = nullptr;
    std::u16string m_name;
};
