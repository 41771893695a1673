#pragma once

// What a PNML document called the net it was opened from, kept while that net is open as the free
// drawing the import made of it, so that an export writes the same ids and names back. Another
// document, or saving this one as a test, lets it go: the net is then the workbench's own.

#include "workbench/document/workbenchdocument.h"

#include "interchange/pnmlidentity.h"

#include <optional>

class ImportedIdentity : public DocumentListener
{
public:
    explicit ImportedIdentity(WorkbenchDocument& document);
    ~ImportedIdentity() override;
    ImportedIdentity(const ImportedIdentity&) = delete;
    ImportedIdentity& operator=(const ImportedIdentity&) = delete;

    // The import has just opened its net as a new free drawing, which the document shows.
    void Keep(PnmlIdentity identity);
    // The identity of the net on the page; null when that is not the imported net.
    const PnmlIdentity* ForNetOnPage() const;

    // DocumentListener: a document opened or begun anew drops the identity; undo steps keep it.
    void DocumentChanged(unsigned changes) override;

private:
    WorkbenchDocument& m_document;
    std::optional<PnmlIdentity> m_identity;
    NetRef m_net;
};
