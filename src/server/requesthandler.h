#pragma once

// What the file service decides about each command of a connection, apart from the socket: who
// is logged in, whether he may fetch or store a file, and what an upload is (a plain file, a
// student's hand-in, a teacher's review). Every decision reads "userdb" afresh, so a user
// removed or a password changed ends what an earlier login could do at its next command.

#include "protocol/protocol.h"

#include <filesystem>
#include <optional>
#include <string>

class ServedFolder;

// What a connection knows of its user between commands.
struct ConnectionLogin
{
    bool loggedIn = false;
    // The credentials of the last successful AUTH, checked again at every command.
    std::u16string login;
    std::u16string password;
};

struct FileDecision
{
    std::optional<Reply> refusal; // sent instead of the file
    std::filesystem::path path;   // the file to send when allowed
    bool studentsOwnTest = false; // a student fetches the file of his login: his clock starts
};

struct SaveDecision
{
    enum class Kind
    {
        Close,         // no reply: the connection just ends
        Refuse,        // the refusal is sent, then the connection ends
        StoreFile,     // a plain file (a database too) replaced whole once it arrived
        HandIn,        // a student's upload of his own test file
        TeacherUpload, // a teacher's upload of a student's test file
    };
    Kind kind = Kind::Close;
    Reply refusal = Reply::NoRights;
    std::filesystem::path path;
    bool database = false;  // one of the databases: replaced under their lock, for the owner only
    std::u16string student; // the login of the test file for HandIn and TeacherUpload
};

class RequestHandler
{
public:
    explicit RequestHandler(const ServedFolder& folder) : m_folder(folder) {}

    Reply Auth(const CommandSlots& slots, ConnectionLogin& login) const;
    FileDecision File(const CommandSlots& slots, ConnectionLogin& login) const;
    SaveDecision Save(const CommandSlots& slots, ConnectionLogin& login) const;

private:
    const ServedFolder& m_folder;
};
