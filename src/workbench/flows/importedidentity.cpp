#include "importedidentity.h"

ImportedIdentity::ImportedIdentity(WorkbenchDocument& document) : m_document(document)
{
    m_document.AddListener(*this);
}

ImportedIdentity::~ImportedIdentity()
{
    m_document.RemoveListener(*this);
}

void ImportedIdentity::Keep(PnmlIdentity identity)
{
    const std::optional<NetRef> net = m_document.NetOnPageRef();
    if (!net) {
        m_identity.reset();
        return;
    }
    m_identity = std::move(identity);
    m_net = *net;
}

const PnmlIdentity* ImportedIdentity::ForNetOnPage() const
{
    // Saved as a test, the drawing has a file of its own and its net is no longer the import's.
    if (!m_identity || !m_document.GetPathName().empty() || m_document.NetOnPageRef() != m_net)
        return nullptr;
    return &*m_identity;
}

void ImportedIdentity::DocumentChanged(unsigned changes)
{
    // A test replaced with nothing to undo or redo is a document opened or begun anew; an undo
    // step leaves a step to redo.
    if ((changes & DocumentChange::Test) && !m_document.CanUndo() && !m_document.CanRedo())
        m_identity.reset();
}
