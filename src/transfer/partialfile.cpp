#include "partialfile.h"

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kPartMark = ".part-";
constexpr std::size_t kSuffixLength = 16;

std::string RandomSuffix()
{
    std::random_device device;
    char text[20];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

} // namespace

PartialFile::PartialFile(std::filesystem::path target, bool ownerOnly) : m_target(std::move(target))
{
    // A name per transfer, so two uploads of the same file never write into each other.
    m_temporary = m_target.parent_path() /
                  ("." + m_target.filename().string() + std::string(kPartMark) + RandomSuffix());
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
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(kPartMark);
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
            name.size() != mark + kPartMark.size() + kSuffixLength ||
            name.find_first_not_of("0123456789abcdef", mark + kPartMark.size()) != std::string::npos)
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && fs::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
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
