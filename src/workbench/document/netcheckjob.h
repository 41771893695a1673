#pragma once

// A check of the net on the page that runs beside the window ("Vlastnosti siete", "Prečo?"): it
// works on a copy of the net with its starting marking, on a thread of its own, tells how many
// states it has found, and can be cancelled. The window asks it from its own thread how it stands;
// a result is given only while the page still shows the net it was started on, unchanged.

#include "workbenchdocument.h"

#include "analysis/netcheck.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class NetCheckJob
{
public:
    enum class State
    {
        Running,
        Finished,  // Result() holds the check
        Cancelled, // the user stopped it: nothing to show, nothing changed
        Stale,     // the net on the page changed or went meanwhile: the result is dropped
    };

    // Starts checking the net on the document's page from its starting marking at the liveness
    // degree asked; null when the page shows no net. The options' stop and progress are the job's.
    static std::unique_ptr<NetCheckJob> Start(const WorkbenchDocument& document, int degree,
                                              ExplorationOptions options);
    // Stops the check and waits for its thread, which asks to stop every few states.
    ~NetCheckJob();
    NetCheckJob(const NetCheckJob&) = delete;
    NetCheckJob& operator=(const NetCheckJob&) = delete;

    // On the window's thread, with the document the job was started from.
    State Poll(const WorkbenchDocument& document) const;
    // The states found so far; any thread.
    std::size_t StatesFound() const { return m_states.load(std::memory_order_relaxed); }
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    // Once Poll said Finished.
    const NetCheck& Result() const { return m_result; }
    const ExplorationOptions& Options() const { return m_options; }
    // Why the check ended before deciding everything ("" when it did not), as StoppedText says it.
    std::u16string StoppedWhy() const;
    // "Nájdených stavov: N", the line a window shows while the job runs.
    std::u16string ProgressText() const;

private:
    NetCheckJob(NetRef net, std::vector<std::uint8_t> bytes, int degree, ExplorationOptions options);
    void Run();

    const NetRef m_net;
    const std::vector<std::uint8_t> m_bytes;
    const int m_degree;
    ExplorationOptions m_options;
    std::atomic<bool> m_cancel{false};
    std::atomic<std::size_t> m_states{0};
    // Set by the thread once m_result is written.
    std::atomic<bool> m_done{false};
    NetCheck m_result;
    std::thread m_thread;
};

// What the user is told when a job ends without a result to show; empty while it runs or once it
// finished.
std::u16string JobEndText(NetCheckJob::State state);

// Runs a started job to its end and calls done with it when it finished on the net it was started
// on; a job cancelled or gone stale is told to the prompt instead. The window's runner shows the
// progress and "Zrušiť" meanwhile and returns at once; WaitForJob waits on the calling thread.
using CheckRunner =
    std::function<void(std::unique_ptr<NetCheckJob> job, std::function<void(const NetCheckJob&)> done)>;
CheckRunner WaitForJob(WorkbenchDocument& document);

// How a job that stopped running ends: done with it once it finished, the prompt told otherwise.
void EndJob(WorkbenchDocument& document, const NetCheckJob& job, NetCheckJob::State state,
            const std::function<void(const NetCheckJob&)>& done);
