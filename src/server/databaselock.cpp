#include "databaselock.h"

#include "servedfiles.h"

#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

constexpr std::chrono::milliseconds kRetry{20};

} // namespace

DatabaseLock::DatabaseLock(const std::filesystem::path& folder, std::chrono::milliseconds wait)
{
    const std::filesystem::path file = folder / std::filesystem::path(kDatabaseLockName);
    const auto deadline = std::chrono::steady_clock::now() + wait;
#ifdef _WIN32
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            m_handle = handle;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetry);
    }
    CloseHandle(handle);
#else
    // Each holder opens the file itself: a lock of flock belongs to the open file, so two
    // threads of one program exclude each other as two programs do.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_descriptor = descriptor;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetry);
    }
    ::close(descriptor);
#endif
}

DatabaseLock::~DatabaseLock()
{
    Release();
}

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
{
    *this = std::move(other);
}

DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept
{
    if (this != &other) {
        Release();
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_descriptor = std::exchange(other.m_descriptor, -1);
#endif
    }
    return *this;
}

bool DatabaseLock::IsLocked() const
{
#ifdef _WIN32
    return m_handle != nullptr;
#else
    return m_descriptor >= 0;
#endif
}

void DatabaseLock::Release()
{
#ifdef _WIN32
    if (m_handle) {
        OVERLAPPED whole{};
        UnlockFileEx(static_cast<HANDLE>(m_handle), 0, 1, 0, &whole);
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
#else
    if (m_descriptor >= 0) {
        ::flock(m_descriptor, LOCK_UN);
        ::close(m_descriptor);
        m_descriptor = -1;
    }
#endif
}
