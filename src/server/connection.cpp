#include "connection.h"

#include "handin.h"
#include "model/textcodec.h"
#include "requesthandler.h"
#include "servicestate.h"
#include "transfer/filetransfer.h"
#include "transfer/partialfile.h"

#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <sstream>
#include <streambuf>
#include <vector>

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

using State = FileService::State;

// Collects an upload in memory and fails the stream beyond the limit.
class BoundedBuffer : public std::streambuf
{
public:
    explicit BoundedBuffer(std::size_t limit) : m_limit(limit) {}
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (count < 0 || m_bytes.size() + static_cast<std::size_t>(count) > m_limit)
            return 0;
        m_bytes.insert(m_bytes.end(), data, data + count);
        return count;
    }

private:
    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
};

std::chrono::milliseconds Left(Clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

class Connection
{
public:
    Connection(std::shared_ptr<State> state, tcp::socket& socket)
        : m_state(std::move(state)), m_options(m_state->options), m_socket(socket), m_handler(m_state->folder)
    {
    }

    void Run()
    {
        Send(Reply::Ready);
        std::array<char, kCommandLineBytes> line;
        // A line must be whole soon after its first byte: fragments that are no command do not
        // give a trickling client more time.
        std::optional<Clock::time_point> lineDeadline;
        for (;;) {
            const std::chrono::milliseconds wait =
                lineDeadline ? std::min(Left(*lineDeadline), m_options.idleTimeout) : m_options.idleTimeout;
            if (wait.count() <= 0 || !WaitForData(m_socket, wait))
                return;
            if (!lineDeadline)
                lineDeadline = Clock::now() + m_options.lineTimeout;
            asio::error_code error;
            const std::size_t count = m_socket.read_some(asio::buffer(line), error);
            if (error || count == 0)
                return;
            if (!ParseCommandLine(std::string_view(line.data(), count), m_slots))
                continue;
            lineDeadline.reset();
            if (m_slots.command == kQuit)
                return;
            if (m_slots.command == kAuth) {
                const Reply reply = m_handler.Auth(m_slots, m_login);
                // The student is told there is no user database; the operator, what is wrong with it.
                if (reply == Reply::NoDatabase)
                    Notify(m_state->folder.DatabaseProblem(kUsersFile));
                Send(reply);
            } else if (m_slots.command == kFile) {
                if (!File())
                    return;
            } else {
                // Every SAVE ends the connection, done or refused.
                Save();
                return;
            }
        }
    }

private:
    bool Send(Reply reply, std::u16string_view detail = {})
    {
        return SendText(m_socket, ReplyLine(reply, detail));
    }

    void Notify(const std::string& line) const { m_state->Notify(line); }

    // A transfer must keep the minimum rate once its grace is over, and never be silent longer
    // than the idle time.
    TransferWait RateWait()
    {
        const Clock::time_point start = Clock::now();
        return [this, start](SocketWait direction, std::uint64_t bytes) {
            const auto allowed = m_options.transferGrace +
                                 std::chrono::milliseconds(
                                     bytes * 1000 / std::max<std::uint32_t>(m_options.minTransferRate, 1));
            const auto wait = std::min(Left(start + allowed), m_options.idleTimeout);
            return wait.count() > 0 && WaitForSocket(m_socket, direction, wait);
        };
    }

    // False when the connection broke or the client did not acknowledge in time.
    bool AwaitAcknowledgement()
    {
        const Clock::time_point deadline = Clock::now() + m_options.lineTimeout;
        std::array<char, 32> reply;
        for (;;) {
            const auto wait = Left(deadline);
            if (wait.count() <= 0 || !WaitForData(m_socket, wait))
                return false;
            asio::error_code error;
            const std::size_t count = m_socket.read_some(asio::buffer(reply), error);
            if (error || count == 0)
                return false;
            if (reply[0] == '#')
                return true;
        }
    }

    // False when the connection broke.
    bool File()
    {
        const FileDecision decision = m_handler.File(m_slots, m_login);
        if (decision.refusal)
            return Send(*decision.refusal);
        if (!Send(Reply::MayDownload) || !AwaitAcknowledgement())
            return false;
        SendOutcome sent = SendOutcome::CannotOpen;
        if (const auto served = decision.studentsOwnTest
                                    ? TestAsServed(m_state->folder, m_login.login, m_state->Now())
                                    : std::nullopt) {
            std::istringstream in(std::string(served->begin(), served->end()));
            sent = SendStream(m_socket, in, RateWait());
        } else {
            sent = SendFile(m_socket, decision.path, RateWait());
        }
        switch (sent) {
        case SendOutcome::Sent:
            // A student's own file is the test he works on from now: its clock starts.
            if (decision.studentsOwnTest)
                RecordDownload(m_state->folder, m_login.login, m_state->Now(),
                               [this](const std::string& line) { Notify(line); });
            return Send(Reply::Sent);
        case SendOutcome::CannotOpen:
            return Send(Reply::CannotOpen);
        case SendOutcome::SocketError:
            return false;
        }
        return false;
    }

    void Save()
    {
        const SaveDecision decision = m_handler.Save(m_slots, m_login);
        switch (decision.kind) {
        case SaveDecision::Kind::Close:
            return;
        case SaveDecision::Kind::Refuse:
            Send(decision.refusal);
            return;
        case SaveDecision::Kind::StoreFile:
            StoreFile(decision);
            return;
        case SaveDecision::Kind::HandIn:
            HandIn(decision.student);
            return;
        case SaveDecision::Kind::TeacherUpload:
            TeacherUpload(decision.student);
            return;
        }
    }

    void TeacherUpload(const std::u16string& student)
    {
        if (!Send(Reply::MayModify))
            return;
        std::optional<UploadOutcome> outcome;
        if (const auto upload = ReceiveTest(student, outcome))
            outcome = StoreTeacherUpload(m_state->folder, student, m_slots.user, *upload, m_state->Now(),
                                         [this](const std::string& line) { Notify(line); });
        if (outcome)
            Answer(*outcome);
    }

    void Answer(const UploadOutcome& outcome)
    {
        if (outcome.repairNeeded)
            m_state->repairPending = true;
        Send(outcome.reply, outcome.detail);
    }

    // The upload replaces the file only when it has arrived whole. The databases (passwords
    // among them) are for the server's own account only, and are replaced under their lock, so
    // that an upload never lands between another writer's load and save.
    void StoreFile(const SaveDecision& decision)
    {
        PartialFile file(decision.path, decision.database);
        if (!file.IsOpen()) {
            Send(Reply::CannotCreate);
            return;
        }
        if (!Send(Reply::MayModify))
            return;
        ReceiveOutcome outcome = ReceiveFile(m_socket, file.Stream(), RateWait());
        if (outcome == ReceiveOutcome::Saved) {
            const bool replaced = decision.database
                                      ? m_state->folder.ReplaceUnderLock([&file] { return file.Commit(); })
                                      : file.Commit();
            if (!replaced)
                outcome = ReceiveOutcome::WriteError;
        }
        Notify(std::string(ReceiveOutcomeText(outcome)) + " (" + ToUtf8(m_slots.fileName) + ")");
    }

    // Receives a test upload into memory; nothing when it did not arrive whole, and then the
    // refusal to send, if any.
    std::optional<std::vector<std::uint8_t>> ReceiveTest(std::u16string_view name,
                                                         std::optional<UploadOutcome>& refusal)
    {
        BoundedBuffer buffer(kMaxTestUpload);
        std::ostream out(&buffer);
        const ReceiveOutcome outcome = ReceiveFile(m_socket, out, RateWait());
        if (outcome == ReceiveOutcome::Saved)
            return buffer.Bytes();
        Notify(std::string(ReceiveOutcomeText(outcome)) + " (" + ToUtf8(name) + ")");
        if (outcome == ReceiveOutcome::WriteError)
            refusal = UploadOutcome{Reply::TooLarge, {}, false, {}};
        return std::nullopt;
    }

    void HandIn(const std::u16string& login)
    {
        std::optional<UploadOutcome> outcome;
        {
            // One hand-in of a student at a time, refused before its data so that it costs
            // nothing. The claim ends before the verdict goes out, so a student told "no" may try
            // again at once.
            const GradingClaim claim(m_state->pool, login);
            if (!claim.Held())
                outcome = UploadOutcome{Reply::HandInRunning, {}, false, {}};
            else
                outcome = CheckHandIn(m_state->folder, login);
            if (outcome) {
                Log(login, OutcomeText(*outcome));
            } else {
                if (!Send(Reply::MayModify))
                    return;
                if (const auto upload = ReceiveTest(login, outcome))
                    outcome = Grade(login, *upload); // logged with its grading
                else
                    Log(login, outcome ? OutcomeText(*outcome) : u"prenos sa nedokončil");
            }
        }
        if (outcome)
            Answer(*outcome);
    }

    // A hand-in refused before grading goes into the log all the same.
    void Log(const std::u16string& login, const std::u16string& outcome)
    {
        LogHandInAttempt(m_state->folder, login, outcome, {}, m_state->Now(),
                         [this](const std::string& line) { Notify(line); });
    }

    UploadOutcome Grade(const std::u16string& login, const std::vector<std::uint8_t>& upload)
    {
        // The connection waits for its grading, so the state outlives the work; the work holds no
        // share of it, which the pool it runs in could otherwise end up destroying.
        State* const state = m_state.get();
        const std::int64_t now = state->Now();
        std::future<UploadOutcome> graded = state->pool.Submit([state, login, now, &upload] {
            return HandInTest(state->folder, login, upload, now, state->options.handIn,
                              [state](const std::string& line) { state->Notify(line); });
        });
        return graded.get();
    }

    std::shared_ptr<State> m_state;
    const FileServiceOptions& m_options;
    tcp::socket& m_socket;
    RequestHandler m_handler;
    CommandSlots m_slots;
    ConnectionLogin m_login;
};

} // namespace

void RunConnection(std::shared_ptr<FileService::State> state, tcp::socket& socket)
{
    Connection(std::move(state), socket).Run();
}
