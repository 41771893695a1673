#include "partialfile.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace {

std::string RandomSuffix()
{
    std::random_device device;
    char text[20];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

} // namespace

PartialFile::PartialFile(std::filesystem::path target) : m_target(std::move(target))
{
    // A name per transfer, so two uploads of the same file never write into each other.
    m_temporary = m_target.parent_path() / ("." + m_target.filename().string() + ".part-" + RandomSuffix());
    m_out.open(m_temporary, std::ios::binary | std::ios::trunc);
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
    if (!m_out) {
        Discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(m_temporary, m_target, error);
    if (error) {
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
