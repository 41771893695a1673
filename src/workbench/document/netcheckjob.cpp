#include "netcheckjob.h"

#include "interactivecheck.h"
#include "questioncommands.h"

#include "model/archive.h"
#include "questions/testdocument.h"

#include <chrono>

std::unique_ptr<NetCheckJob> NetCheckJob::Start(const WorkbenchDocument& document, int degree,
                                                ExplorationOptions options)
{
    const std::optional<NetRef> net = document.NetOnPageRef();
    std::vector<std::uint8_t> bytes = document.StartingNetBytes();
    if (!net || bytes.empty())
        return nullptr;
    // Not make_unique: the constructor is the job's own.
    return std::unique_ptr<NetCheckJob>(new NetCheckJob(*net, std::move(bytes), degree, std::move(options)));
}

NetCheckJob::NetCheckJob(NetRef net, std::vector<std::uint8_t> bytes, int degree, ExplorationOptions options)
    : m_net(net), m_bytes(std::move(bytes)), m_degree(degree), m_options(std::move(options))
{
    // The options are asked on the job's thread; they see only the job's atomics.
    m_options.stop = [this] { return m_cancel.load(std::memory_order_relaxed); };
    m_options.progress = [this](std::size_t states) { m_states.store(states, std::memory_order_relaxed); };
    m_thread = std::thread([this] { Run(); });
}

NetCheckJob::~NetCheckJob()
{
    Cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void NetCheckJob::Run()
{
    try {
        // The bytes were written from the net a moment ago; the copy shares nothing with the
        // document the window goes on editing.
        CArchive in(m_bytes, QuestionClasses());
        const std::unique_ptr<CPNPetriNet> net = in.ReadOwned<CPNPetriNet>();
        m_result = CheckNet(*net, m_degree, m_options);
        m_states.store(m_result.states, std::memory_order_relaxed);
    } catch (const std::exception&) {
        // Out of memory while the check grew its tables: it ended early, as at the memory limit.
        m_result = {};
        m_result.end = ExplorationEnd::SizeLimit;
    }
    m_done.store(true, std::memory_order_release);
}

NetCheckJob::State NetCheckJob::Poll(const WorkbenchDocument& document) const
{
    if (!m_done.load(std::memory_order_acquire))
        return State::Running;
    if (m_cancel.load(std::memory_order_relaxed) && m_result.end != ExplorationEnd::Complete)
        return State::Cancelled;
    if (document.NetOnPageRef() != m_net || document.StartingNetBytes() != m_bytes)
        return State::Stale;
    return State::Finished;
}

std::u16string NetCheckJob::StoppedWhy() const
{
    const bool cancelled =
        m_cancel.load(std::memory_order_relaxed) && m_result.end == ExplorationEnd::TimeLimit;
    return StoppedText(m_result.end, cancelled, m_options);
}

std::u16string NetCheckJob::ProgressText() const
{
    return u"Nájdených stavov: " +
           NumberText(static_cast<int>(std::min<std::size_t>(StatesFound(), INT32_MAX)));
}

std::u16string JobEndText(NetCheckJob::State state)
{
    switch (state) {
    case NetCheckJob::State::Cancelled:
        return u"Kontrola siete bola zrušená; nič sa nezmenilo.";
    case NetCheckJob::State::Stale:
        return u"Sieť sa počas kontroly zmenila, preto sa jej výsledok nezobrazí. Spustite kontrolu znova.";
    case NetCheckJob::State::Running:
    case NetCheckJob::State::Finished:
        break;
    }
    return {};
}

void EndJob(WorkbenchDocument& document, const NetCheckJob& job, NetCheckJob::State state,
            const std::function<void(const NetCheckJob&)>& done)
{
    if (state == NetCheckJob::State::Finished) {
        if (done)
            done(job);
        return;
    }
    if (const std::u16string text = JobEndText(state); !text.empty())
        document.GetPrompt().Tell(text);
}

CheckRunner WaitForJob(WorkbenchDocument& document)
{
    return [&document](std::unique_ptr<NetCheckJob> job, std::function<void(const NetCheckJob&)> done) {
        NetCheckJob::State state = job->Poll(document);
        while (state == NetCheckJob::State::Running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state = job->Poll(document);
        }
        EndJob(document, *job, state, done);
    };
}
