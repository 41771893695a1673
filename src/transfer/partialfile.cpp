#include "partialfile.h"

#include "model/durablefile.h"

#include <system_error>

PartialFile::PartialFile(std::filesystem::path target, bool ownerOnly)
    : m_target(std::move(target)), m_temporary(TemporaryFileFor(m_target))
{
    // A name per transfer, so two uploads of the same file never write into each other.
    m_out.open(m_temporary, std::ios::binary | std::ios::trunc);
    if (ownerOnly && m_out.is_open()) {
        std::error_code error;
        std::filesystem::permissions(m_temporary,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, error);
        if (error)
            Discard();
    }
}

int RemovePartialFiles(const std::filesystem::path& folder)
{
    return RemoveTemporaryFiles(folder);
}

PartialFile::~PartialFile()
{
    if (!m_done)
        Discard();
}

bool PartialFile::Commit()
{
    if (m_done || !m_out.is_open())
        return false;
    m_out.close();
    // What the peer was told is stored must be on the disk before it replaces the old file.
    if (!m_out || SyncFile(m_temporary) || ReplaceDurably(m_temporary, m_target)) {
        Discard();
        return false;
    }
    m_done = true;
    return true;
}

void PartialFile::Discard()
{
    m_done = true;
    if (m_out.is_open())
        m_out.close();
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
}
