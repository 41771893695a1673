#pragma once

// The server's users, newest first, each looked up by login. Every change takes the credentials
// of the person acting and is refused unless they are a teacher's.

#include "bootstrap.h"
#include "model/archive.h"
#include "user.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>

// The login that may act as a teacher while there is no user database file.
inline constexpr std::u16string_view kBootstrapLogin = u"Tolvu";

// Ten characters drawn uniformly from the 62 letters and digits of the password alphabet by the
// operating system's secure random source.
std::u16string GeneratePassword();

enum class DatabaseLoad
{
    Loaded,
    Missing,    // no such file
    Unreadable, // the file exists but cannot be opened or read
    Damaged,    // the file is not a whole archive of the database
};

enum class DatabaseSave
{
    Written,
    Empty, // an empty user database is never written: the file keeps what it held
    Failed,
};

class CPNUserDB : public CObject
{
public:
    using UserList = std::list<std::unique_ptr<CPNUser>>;

    CPNUserDB();
    ~CPNUserDB() override;

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    bool IsEmpty() const { return m_users.empty(); }
    int GetCount() const { return static_cast<int>(m_users.size()); }
    // Newest first.
    const UserList& Users() const { return m_users; }

    // Of two users with one login, the newer one is found, changed and removed.
    const CPNUser* FindUser(std::u16string_view login) const;
    bool CheckPassword(std::u16string_view login, std::u16string_view password) const;
    bool CheckTeacher(std::u16string_view login, std::u16string_view password) const;
    // The login's password and teacher flag, told to teachers only.
    std::u16string GetPassword(std::u16string_view login, std::u16string_view actingLogin,
                               std::u16string_view actingPassword) const;
    bool GetTeacherFlag(std::u16string_view login, std::u16string_view actingLogin,
                        std::u16string_view actingPassword) const;

    bool AddUser(std::u16string login, std::u16string name, std::u16string_view actingLogin,
                 std::u16string_view actingPassword);
    bool AddUserWithPassword(std::u16string login, std::u16string name, std::u16string password,
                             std::u16string_view confirmation, bool teacher, std::u16string_view actingLogin,
                             std::u16string_view actingPassword);
    bool RemoveUser(std::u16string_view login, std::u16string_view actingLogin,
                    std::u16string_view actingPassword);
    bool RemoveAllStudents(std::u16string_view actingLogin, std::u16string_view actingPassword);
    // Each changes the user with the login; false when the acting credentials are no teacher's
    // or no user has the login.
    bool ChangeLogin(std::u16string_view login, std::u16string newLogin, std::u16string_view actingLogin,
                     std::u16string_view actingPassword);
    bool ChangeName(std::u16string_view login, std::u16string name, std::u16string_view actingLogin,
                    std::u16string_view actingPassword);
    bool SetTeacherFlag(std::u16string_view login, bool teacher, std::u16string_view actingLogin,
                        std::u16string_view actingPassword);
    bool ChangePassword(std::u16string_view login, std::u16string password, std::u16string_view confirmation,
                        std::u16string_view actingLogin, std::u16string_view actingPassword);

    // A missing or unreadable file is only told by the result (a missing one is the first run);
    // a damaged one also gets a line on the standard output. A file that exists but does not
    // load leaves the list as it was and closes the bootstrap login for good.
    DatabaseLoad Load(const std::string& fileName);
    // Makes the list what the file holds now, for a writer that changes it under the database
    // lock: a missing file reads as no users, a file that does not load leaves the list as it was.
    // Unlike Load, the list comes back in the order Save wrote it.
    DatabaseLoad Reload(const std::string& fileName);
    // Written through a temporary file renamed over the old one.
    DatabaseSave Save(const std::string& fileName) const;
    // What Save writes.
    std::vector<std::uint8_t> Bytes() const;

    void SetBootstrapPassword(BootstrapPassword password) { m_bootstrapPassword = std::move(password); }
    // True until a Load finds that a user database file exists.
    bool IsBootstrapOpen() const { return m_bootstrapOpen; }

private:
    void Store(CArchive& ar) const;
    // The user with the login when the acting credentials are a teacher's, else null.
    CPNUser* FindForTeacher(std::u16string_view login, std::u16string_view actingLogin,
                            std::u16string_view actingPassword);
    const CPNUser* FindForTeacher(std::u16string_view login, std::u16string_view actingLogin,
                                  std::u16string_view actingPassword) const;

    UserList m_users;
    BootstrapPassword m_bootstrapPassword;
    bool m_bootstrapOpen = true;
};
