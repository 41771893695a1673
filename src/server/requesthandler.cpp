#include "requesthandler.h"

#include "model/textcodec.h"
#include "servedfiles.h"
#include "servedfolder.h"
#include "userdb.h"

#include <fstream>
#include <memory>
#include <span>
#include <system_error>

namespace {

// True when the name reaches one of the files through another spelling or a link.
bool ReachesOneOf(const ServedFolder& folder, std::u16string_view name,
                  std::span<const std::u16string_view> files)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = folder.FilePath(name);
    if (!fs::exists(path, error))
        return false;
    for (const std::u16string_view file : files) {
        const fs::path filePath = folder.FilePath(file);
        if (fs::exists(filePath, error) && fs::equivalent(path, filePath, error))
            return true;
    }
    return false;
}

// A name that reaches a database file through another spelling or a link counts as it.
bool IsProtectedFile(const ServedFolder& folder, std::u16string_view name)
{
    return IsProtectedName(name) || ReachesOneOf(folder, name, kDatabaseNames);
}

// The gradebook and its journals, also when reached through another spelling or a link.
bool IsNeverServedFile(const ServedFolder& folder, std::u16string_view name)
{
    return IsNeverServedName(name) || ReachesOneOf(folder, name, kNeverServedNames);
}

enum class Standing
{
    NoDatabase,
    Ended, // the user was removed or his password changed since the login
    Stands,
};

// Reads "userdb" afresh and checks that the connection's login still stands; a login that no
// longer does is ended.
Standing CheckStanding(const ServedFolder& folder, ConnectionLogin& login, std::unique_ptr<CPNUserDB>& users)
{
    users = folder.Users();
    if (!users)
        return Standing::NoDatabase;
    if (login.loggedIn && users->CheckPassword(login.login, login.password))
        return Standing::Stands;
    login = {};
    return Standing::Ended;
}

} // namespace

Reply RequestHandler::Auth(const CommandSlots& slots, ConnectionLogin& login) const
{
    std::unique_ptr<CPNUserDB> users = m_folder.Users();
    if (!users)
        return Reply::NoDatabase;
    if (users->CheckPassword(slots.user, slots.password)) {
        login = {true, slots.user, slots.password};
        return Reply::LoggedIn;
    }
    // A connection that logged in once stays logged in, as long as that login stands.
    return Reply::WrongLogin;
}

FileDecision RequestHandler::File(const CommandSlots& slots, ConnectionLogin& login) const
{
    FileDecision decision;
    if (!login.loggedIn) {
        decision.refusal = Reply::NotLoggedIn;
        return decision;
    }
    const std::u16string& name = slots.fileName;
    if (!IsPlainFileName(name)) {
        decision.refusal = Reply::NoSuchFile;
        return decision;
    }
    std::unique_ptr<CPNUserDB> users;
    switch (CheckStanding(m_folder, login, users)) {
    case Standing::NoDatabase:
        decision.refusal = Reply::NoDatabase;
        return decision;
    case Standing::Ended:
        decision.refusal = Reply::NotLoggedIn;
        return decision;
    case Standing::Stands:
        break;
    }
    if (IsNeverServedFile(m_folder, name)) {
        decision.refusal = Reply::CannotDownload;
        return decision;
    }
    // Database files need teacher credentials; any other file a teacher, or the student whose
    // login names it.
    const bool teacher = users->CheckTeacher(slots.user, slots.password);
    if (!teacher && (IsProtectedFile(m_folder, name) || login.login != name)) {
        decision.refusal = Reply::CannotDownload;
        return decision;
    }
    decision.path = m_folder.FilePath(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(decision.path, error) ||
        !std::ifstream(decision.path, std::ios::binary)) {
        decision.refusal = Reply::NoSuchFile;
        return decision;
    }
    decision.studentsOwnTest = !teacher && login.login == name;
    return decision;
}

SaveDecision RequestHandler::Save(const CommandSlots& slots, ConnectionLogin& login) const
{
    SaveDecision decision;
    if (!login.loggedIn)
        return decision;
    const std::u16string& name = slots.fileName;
    decision.kind = SaveDecision::Kind::Refuse;
    if (!IsPlainFileName(name) || IsNeverServedFile(m_folder, name)) {
        decision.refusal = Reply::NoRights;
        return decision;
    }
    std::unique_ptr<CPNUserDB> users;
    switch (CheckStanding(m_folder, login, users)) {
    case Standing::NoDatabase:
        decision.refusal = Reply::NoDatabase;
        return decision;
    case Standing::Ended:
        decision.kind = SaveDecision::Kind::Close;
        return decision;
    case Standing::Stands:
        break;
    }
    const bool teacher = users->CheckTeacher(slots.user, slots.password);
    const bool database = IsProtectedFile(m_folder, name);
    // A database is stored only under its exact name: a look-alike would sit beside it unseen,
    // or reach it through a second spelling.
    if (IsLookAlikeName(name)) {
        decision.refusal = Reply::NoRights;
        return decision;
    }
    if (!teacher) {
        // A student may store only the file of his login, and that is his hand-in.
        if (database || login.login != name) {
            decision.refusal = Reply::NoRights;
            return decision;
        }
        decision.kind = SaveDecision::Kind::HandIn;
        decision.student = name;
        return decision;
    }
    const CPNUser* owner = database ? nullptr : users->FindUser(name);
    if (owner && !owner->IsTeacher()) {
        decision.kind = SaveDecision::Kind::TeacherUpload;
        decision.student = name;
        return decision;
    }
    decision.path = m_folder.FilePath(name);
    std::error_code error;
    if (std::filesystem::exists(decision.path, error) &&
        !std::filesystem::is_regular_file(decision.path, error)) {
        decision.refusal = Reply::CannotCreate;
        return decision;
    }
    decision.kind = SaveDecision::Kind::StoreFile;
    decision.database = database;
    return decision;
}
