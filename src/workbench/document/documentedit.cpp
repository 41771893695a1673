#include "documentedit.h"

#include "workbenchdocument.h"

#include <utility>

DocumentEdit::DocumentEdit(WorkbenchDocument& document, std::u16string name)
    : m_document(&document), m_name(std::move(name))
{
}

DocumentEdit::DocumentEdit(DocumentEdit&& other) noexcept
    : m_document(std::exchange(other.m_document, nullptr)), m_name(std::move(other.m_name))
{
}

DocumentEdit& DocumentEdit::operator=(DocumentEdit&& other)
{
    if (this != &other) {
        Finish();
        m_document = std::exchange(other.m_document, nullptr);
        m_name = std::move(other.m_name);
    }
    return *this;
}

DocumentEdit::~DocumentEdit()
{
    Finish();
}

void DocumentEdit::Finish()
{
    if (WorkbenchDocument* document = std::exchange(m_document, nullptr))
        document->CloseEdit(m_name);
}
