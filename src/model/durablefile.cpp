#include "durablefile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kPartMark = ".part-";
constexpr std::size_t kSuffixLength = 16;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

#ifndef _WIN32
// Writes everything, going on after short writes and interrupted calls.
std::error_code WriteAll(int descriptor, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}
#endif

#ifndef _WIN32
// A file or folder opened only to be synced: fsync works on a descriptor opened for reading.
std::error_code SyncOpened(const char* path, int flags)
{
    const int descriptor = ::open(path, flags);
    if (descriptor < 0)
        return LastError();
    const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code{} : LastError();
    ::close(descriptor);
    return error;
}
#endif

bool IsOldTemporaryName(std::string_view name)
{
    // "NAME.<digits>.part", which the whole-file writer used before.
    constexpr std::string_view kSuffix = ".part";
    if (!name.ends_with(kSuffix))
        return false;
    name.remove_suffix(kSuffix.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return false;
    return name.substr(dot + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::filesystem::path TemporaryFileFor(const std::filesystem::path& target)
{
    std::random_device device;
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", device(), device());
    std::filesystem::path name = target.filename();
    return target.parent_path() / ("." + name.string() + std::string(kPartMark) + suffix);
}

bool IsTemporaryFileName(std::string_view name)
{
    const std::size_t mark = name.rfind(kPartMark);
    if (name.size() >= 2 && name[0] == '.' && mark != std::string_view::npos && mark >= 2 &&
        name.size() == mark + kPartMark.size() + kSuffixLength &&
        name.find_first_not_of("0123456789abcdef", mark + kPartMark.size()) == std::string_view::npos)
        return true;
    return IsOldTemporaryName(name);
}

int RemoveTemporaryFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::u8string name = it->path().filename().u8string();
        if (!IsTemporaryFileName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())))
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && fs::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
}

std::error_code SyncFile(const std::filesystem::path& file)
{
#ifdef _WIN32
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {static_cast<int>(GetLastError()), std::system_category()};
    const bool flushed = FlushFileBuffers(handle);
    const std::error_code error =
        flushed ? std::error_code{}
                : std::error_code(static_cast<int>(GetLastError()), std::system_category());
    CloseHandle(handle);
    return error;
#else
    return SyncOpened(file.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

std::error_code SyncFolder(const std::filesystem::path& folder)
{
#ifdef _WIN32
    // A rename on Windows is kept by the file system's own journal; a folder cannot be flushed.
    (void)folder;
    return {};
#else
    return SyncOpened(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

std::error_code ReplaceDurably(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
        return error;
    return SyncFolder(target.parent_path());
}

std::error_code WriteFileDurably(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                 FileAccess access)
{
    const std::filesystem::path temporary = TemporaryFileFor(target);
    std::error_code error;
#ifdef _WIN32
    {
        std::FILE* file = _wfopen(temporary.c_str(), L"wb");
        if (!file)
            return LastError();
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            error = LastError();
        if (!error && (std::fflush(file) != 0 || _commit(_fileno(file)) != 0))
            error = LastError();
        if (std::fclose(file) != 0 && !error)
            error = LastError();
    }
    (void)access;
#else
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0)
        return LastError();
    // The mode given to open is cut by the umask; a file for its owner only must be so for sure.
    if (access == FileAccess::OwnerOnly && ::fchmod(descriptor, 0600) != 0)
        error = LastError();
    if (!error)
        error = WriteAll(descriptor, bytes);
    if (!error && ::fsync(descriptor) != 0)
        error = LastError();
    if (::close(descriptor) != 0 && !error)
        error = LastError();
#endif
    if (!error)
        error = ReplaceDurably(temporary, target);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

bool IsDiskFull(const std::error_code& error)
{
    if (error == std::errc::no_space_on_device)
        return true;
#ifdef EDQUOT
    if (error.value() == EDQUOT && error.category() == std::generic_category())
        return true;
#endif
#ifdef _WIN32
    if (error.category() == std::system_category() &&
        (error.value() == ERROR_DISK_FULL || error.value() == ERROR_HANDLE_DISK_FULL))
        return true;
#endif
    return false;
}
