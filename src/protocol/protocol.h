#pragma once

// The file service's line protocol, as both ends speak it: the command words and how a received
// command line fills the slots, every reply the service sends with its exact text, and how a
// client reads a reply line back. The service and the workbench's link take their words from
// here and nowhere else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::uint16_t kFileServicePort = 20248;

// The databases of the served folder, by the names a client asks for them.
inline constexpr std::u16string_view kUsersFile = u"userdb";
inline constexpr std::u16string_view kTestsFile = u"testdb";
inline constexpr std::u16string_view kQuestionsFile = u"quesdb";

// A command line is one receive of at most this many bytes.
inline constexpr std::size_t kCommandLineBytes = 512;

// What one connection remembers between command lines. FILE and SAVE carry only a file name and
// are judged with the user and password that the last line with two arguments left behind.
struct CommandSlots
{
    std::u16string command; // "AUTH", "FILE", "SAVE" or "QUIT" once a line is accepted
    std::u16string user;
    std::u16string password;
    std::u16string fileName;
};

inline constexpr std::u16string_view kQuit = u"QUIT";
inline constexpr std::u16string_view kAuth = u"AUTH";
inline constexpr std::u16string_view kFile = u"FILE";
inline constexpr std::u16string_view kSave = u"SAVE";

// Reads one received command line into the slots. Returns false for a line that is no command
// (which gets no reply); the slots may still have taken the words of such a line.
bool ParseCommandLine(std::string_view received, CommandSlots& slots);

// The lines a client sends, in the server's code page, each ending in "\r\n".
std::string AuthLine(std::u16string_view login, std::u16string_view password);
std::string FileLine(std::u16string_view name);
std::string SaveLine(std::u16string_view name);
// Why a login or a password cannot travel in the login line as typed, in the operator's words;
// empty when it can. The line's words are split at blanks, it is trimmed and sent in code page
// 1250 within kCommandLineBytes, so a blank, a control character or a letter outside that code
// page (it arrives as "?") would give an account that can never log in.
enum class CredentialPart
{
    Login,
    Password,
};
inline constexpr std::size_t kMaxCredentialLength = 250; // both together stay within one line
std::u16string CredentialProblem(std::u16string_view text, CredentialPart part);

// What a client sends once it is ready for a download's data.
inline constexpr std::string_view kAcknowledgement = "#OK\r\n";

// Every reply of the service. A reply line is its text, perhaps followed by a detail, then
// "\r\n"; the first character says success ("#") or failure ("!").
enum class Reply
{
    Ready,
    LoggedIn,
    WrongLogin,
    NotLoggedIn,
    NoDatabase,
    CannotDownload,
    NoSuchFile,
    MayDownload,
    Sent, // after a download's data, and a client's line after an upload's data
    CannotOpen,
    NoRights,
    MayModify,
    CannotCreate,
    Busy, // instead of the greeting, or to a command over a limit
    // The verdicts on an upload of a student's test file and the refusals before its data.
    HandedIn,
    HandedInLate,
    ReviewStored,
    TestStored,
    AlreadyHandedIn,
    HandInRunning,
    NothingToHandIn,
    NoTestDatabase,
    NotATest,
    NotYours,
    NotAssigned,
    AnswersUnmatched,
    PointsOutOfRange,
    NoGradebook,
    NotStored,
    DiskFull,
    HandInMissing,
    TooLarge,
};

// The reply's text without the line end, e.g. u"#Server Ready.".
std::u16string_view ReplyText(Reply reply);
// The whole line as it goes on the wire: text, detail (after a blank when the text ends in a
// full stop), "\r\n", in the server's code page.
std::string ReplyLine(Reply reply, std::u16string_view detail = {});

bool IsSuccessLine(std::string_view line);
// Which reply a received line is, by its text; nothing for a line of no known reply (an older or
// newer server's words), which a client shows as it stands.
std::optional<Reply> ClassifyReply(std::string_view line);
// A received line as the user reads it: without its first character and line end.
std::u16string ReplyWords(std::string_view line);
