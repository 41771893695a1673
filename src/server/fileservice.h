#pragma once

// The file service: workbenches connect over TCP, log in with a user of "userdb" and download or
// upload whole files of the served folder by name. A student's upload of the file of his login is
// the hand-in of his test and a teacher's upload of it his review (see handin.h); the gradebook
// is never served. One listener thread while the service runs, one thread per connection, and a
// pool of workers that grade hand-ins. Stopping closes the listening socket and lets open
// connections run to their end.
//
// Limits keep one client from locking the class out: a command line must be complete soon after
// its first byte, a transfer must keep a minimum rate, one address holds only a few connections,
// and a student has one hand-in in flight.

#include "handin.h"
#include "protocol/protocol.h"
#include "servedfolder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

inline constexpr std::chrono::milliseconds kDefaultIdleTimeout{60'000};

struct FileServiceOptions
{
    std::filesystem::path folder = ".";
    ServedFolderOptions folderOptions;
    std::string address = "0.0.0.0";       // all local addresses
    std::uint16_t port = kFileServicePort; // 0 takes a free port, see Port()
    int maxConnections = 256;              // a client beyond them gets the busy reply and is closed
    int maxPerAddress = 8;                 // the same for the connections of one address
    // A connection that sends nothing this long is closed.
    std::chrono::milliseconds idleTimeout = kDefaultIdleTimeout;
    // A command line (and a download's acknowledgement) must be complete this long after its
    // first byte; classroom clients send each line at once.
    std::chrono::milliseconds lineTimeout{10'000};
    // After the first seconds of a transfer, its data must keep coming at this many bytes a
    // second on average; a test file is a few kilobytes.
    std::uint32_t minTransferRate = 512;
    std::chrono::milliseconds transferGrace{10'000};
    int gradingWorkers = 0; // 0: one per processor core
    HandInOptions handIn;
    // Where the operator's notifications go, one line at a time; standard output when empty.
    std::function<void(const std::string&)> output;
    // Seconds since 1970 (UTC) for the times of downloads and hand-ins; the system clock when empty.
    std::function<std::int64_t()> clock;
};

class FileService
{
public:
    explicit FileService(FileServiceOptions options);
    // Stops the service and, as the program is ending, closes the open connections and waits
    // for their threads.
    ~FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    // Binds and starts listening; false, with the reason in error, when the socket cannot be
    // set up (the service then stays stopped). Does nothing and returns true while running.
    // Starting recovers the folder: temporary files of cut-off writes go, the gradebook is
    // recovered, and what is derived from it is repaired.
    bool StartServer(std::string* error = nullptr);
    // Closes the listening socket; connections in progress run on. Nothing while stopped.
    void StopServer();
    bool IsRunning() const;
    // The port the service listens on, 0 while stopped.
    std::uint16_t Port() const;
    int OpenConnections() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::thread m_listener;
};
