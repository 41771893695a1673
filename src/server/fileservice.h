#pragma once

// The file service: workbenches connect over TCP, log in with a user of "userdb" and download or
// upload whole files of the served folder by name. A student's upload of the file of his login is
// the hand-in of his test and a teacher's upload of it his review (see handin.h); the gradebook
// is never served. Blocking sockets, one listener thread while
// the service runs and one thread per connection; stopping closes the listening socket and lets
// open connections run to their end.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

inline constexpr std::uint16_t kFileServicePort = 20248;
inline constexpr std::chrono::milliseconds kDefaultIdleTimeout{60'000};
// What a client gets instead of the greeting while every connection slot is taken.
extern const std::u16string_view kBusyReply;

// What one connection remembers between command lines. FILE and SAVE carry only a file name and
// are judged with the user and password that the last line with two arguments left behind.
struct CommandSlots
{
    std::u16string command;
    std::u16string user;
    std::u16string password;
    std::u16string fileName;
};

// Reads one received command line into the slots. Returns false for a line that is no command
// (which gets no reply); the slots may still have taken the words of such a line.
bool ParseCommandLine(std::string_view received, CommandSlots& slots);

struct FileServiceOptions
{
    std::filesystem::path folder = ".";
    std::string address = "0.0.0.0";       // all local addresses
    std::uint16_t port = kFileServicePort; // 0 takes a free port, see Port()
    int maxConnections = 256;              // a client beyond them gets kBusyReply and is closed
    // A connection that sends no complete command line, or stalls an upload or an
    // acknowledgement, this long is closed. Classroom clients send each line at once.
    std::chrono::milliseconds idleTimeout = kDefaultIdleTimeout;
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
    // Starting removes the temporary files that uploads cut off earlier left in the folder.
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
