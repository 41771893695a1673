#pragma once

// The advisory lock on a served folder's databases. Every writer of "userdb", "testdb" and the
// other databases (the command-line tools, the server's window, the file service) holds it for
// its whole load-change-save, so that parallel edits are all kept: one waits for the other
// instead of saving over it. The lock is taken on a lock file of its own in the folder, which is
// never replaced, and is released when its holder ends, also when a program is killed.

#include <chrono>
#include <filesystem>
#include <string_view>

inline constexpr std::chrono::milliseconds kDatabaseLockWait{5'000};
// What a writer that could not get the lock tells the person at the machine.
inline constexpr std::u16string_view kDatabaseBusy =
    u"Databázy servera práve mení iný program. Nič sa nezmenilo; skúste to znova o chvíľu.";

class DatabaseLock
{
public:
    // Waits up to wait for the lock of the folder's databases; IsLocked says whether it came.
    explicit DatabaseLock(const std::filesystem::path& folder,
                          std::chrono::milliseconds wait = kDatabaseLockWait);
    ~DatabaseLock();
    DatabaseLock(DatabaseLock&& other) noexcept;
    DatabaseLock& operator=(DatabaseLock&& other) noexcept;
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    bool IsLocked() const;
    explicit operator bool() const { return IsLocked(); }

private:
    void Release();

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_descriptor = -1;
#endif
};
