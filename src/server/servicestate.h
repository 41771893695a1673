#pragma once

// What the file service's threads share: the options, the served folder, the grading pool and
// the bookkeeping of open connections. The listener and every connection hold it by a shared
// pointer, so it outlives the last of them.

#include "fileservice.h"
#include "gradingpool.h"
#include "servedfolder.h"

#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

struct FileService::State
{
    explicit State(FileServiceOptions o)
        : options(std::move(o)), folder(options.folder, options.folderOptions), pool(options.gradingWorkers)
    {
    }

    void Notify(const std::string& line);
    std::int64_t Now() const;

    const FileServiceOptions options;
    const ServedFolder folder;
    asio::io_context io;
    std::atomic<bool> running{false};
    std::atomic<std::uint16_t> port{0};
    // A hand-in or review was recorded but a file derived from the gradebook was not written.
    std::atomic<bool> repairPending{false};

    mutable std::mutex mutex; // guards what follows
    std::condition_variable changed;
    int active = 0;
    std::map<std::string, int> perAddress;
    bool closing = false; // the service is being destroyed: connections end at once
    std::set<asio::ip::tcp::socket*> sockets;

    std::mutex outputMutex;
    // Last, so that it is destroyed first: its workers finish before the rest goes.
    GradingPool pool;
};
