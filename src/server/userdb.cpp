#include "userdb.h"

#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace {

constexpr std::u16string_view kPasswordAlphabet =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
constexpr int kPasswordLength = 10;

} // namespace

std::u16string GeneratePassword()
{
    if (sodium_init() < 0)
        throw std::runtime_error("the secure random source is not available");
    std::u16string password;
    for (int i = 0; i < kPasswordLength; ++i)
        password +=
            kPasswordAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kPasswordAlphabet.size()))];
    return password;
}

CPNUserDB::CPNUserDB() = default;

CPNUserDB::~CPNUserDB() = default;

const CRuntimeClass& CPNUserDB::RuntimeClass()
{
    static const CRuntimeClass cls{
        "CPNUserDB", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNUserDB>(); }};
    return cls;
}

void CPNUserDB::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw ArchiveError(ArchiveError::Cause::Generic, "negative user count");
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPNUser> user = ar.ReadOwned<CPNUser>();
        if (!user) {
            std::cout << "Cannot load user: " << std::endl;
            continue;
        }
        m_users.push_front(std::move(user));
    }
}

void CPNUserDB::Store(CArchive& ar) const
{
    // The count always matches the users that follow, so the file reads back whole.
    ar << static_cast<std::int32_t>(m_users.size());
    for (const auto& user : m_users)
        ar.WriteObject(user.get());
}

const CPNUser* CPNUserDB::FindUser(std::u16string_view login) const
{
    for (const auto& user : m_users) {
        if (user->GetLogin() == login)
            return user.get();
    }
    return nullptr;
}

bool CPNUserDB::CheckPassword(std::u16string_view login, std::u16string_view password) const
{
    const CPNUser* user = FindUser(login);
    return user && user->GetPassword() == password;
}

bool CPNUserDB::CheckTeacher(std::u16string_view login, std::u16string_view password) const
{
    if (m_users.empty())
        return m_bootstrapOpen && login == kBootstrapLogin && m_bootstrapPassword.Matches(password);
    const CPNUser* user = FindUser(login);
    return user && user->GetPassword() == password && user->IsTeacher();
}

const CPNUser* CPNUserDB::FindForTeacher(std::u16string_view login, std::u16string_view actingLogin,
                                         std::u16string_view actingPassword) const
{
    return CheckTeacher(actingLogin, actingPassword) ? FindUser(login) : nullptr;
}

CPNUser* CPNUserDB::FindForTeacher(std::u16string_view login, std::u16string_view actingLogin,
                                   std::u16string_view actingPassword)
{
    if (!CheckTeacher(actingLogin, actingPassword))
        return nullptr;
    const auto found = std::find_if(m_users.begin(), m_users.end(),
                                    [login](const auto& user) { return user->GetLogin() == login; });
    return found == m_users.end() ? nullptr : found->get();
}

std::u16string CPNUserDB::GetPassword(std::u16string_view login, std::u16string_view actingLogin,
                                      std::u16string_view actingPassword) const
{
    const CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    return user ? user->GetPassword() : std::u16string();
}

bool CPNUserDB::GetTeacherFlag(std::u16string_view login, std::u16string_view actingLogin,
                               std::u16string_view actingPassword) const
{
    const CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    return user && user->IsTeacher();
}

bool CPNUserDB::AddUser(std::u16string login, std::u16string name, std::u16string_view actingLogin,
                        std::u16string_view actingPassword)
{
    if (!CheckTeacher(actingLogin, actingPassword))
        return false;
    m_users.push_front(
        std::make_unique<CPNUser>(std::move(login), std::move(name), GeneratePassword(), false));
    return true;
}

bool CPNUserDB::AddUserWithPassword(std::u16string login, std::u16string name, std::u16string password,
                                    std::u16string_view confirmation, bool teacher,
                                    std::u16string_view actingLogin, std::u16string_view actingPassword)
{
    // An empty list lets only the bootstrap credentials in (CheckTeacher), so the first account
    // cannot be made by anyone who merely finds the list empty.
    if (!CheckTeacher(actingLogin, actingPassword) || password != confirmation)
        return false;
    m_users.push_front(
        std::make_unique<CPNUser>(std::move(login), std::move(name), std::move(password), teacher));
    return true;
}

bool CPNUserDB::RemoveUser(std::u16string_view login, std::u16string_view actingLogin,
                           std::u16string_view actingPassword)
{
    if (!CheckTeacher(actingLogin, actingPassword))
        return false;
    const auto found = std::find_if(m_users.begin(), m_users.end(),
                                    [login](const auto& user) { return user->GetLogin() == login; });
    if (found == m_users.end())
        return false;
    m_users.erase(found);
    return true;
}

bool CPNUserDB::RemoveAllStudents(std::u16string_view actingLogin, std::u16string_view actingPassword)
{
    if (!CheckTeacher(actingLogin, actingPassword))
        return true;
    m_users.remove_if([](const auto& user) { return !user->IsTeacher(); });
    return true;
}

bool CPNUserDB::ChangeLogin(std::u16string_view login, std::u16string newLogin,
                            std::u16string_view actingLogin, std::u16string_view actingPassword)
{
    CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    if (!user)
        return false;
    user->SetLogin(std::move(newLogin));
    return true;
}

bool CPNUserDB::ChangeName(std::u16string_view login, std::u16string name, std::u16string_view actingLogin,
                           std::u16string_view actingPassword)
{
    CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    if (!user)
        return false;
    user->SetName(std::move(name));
    return true;
}

bool CPNUserDB::SetTeacherFlag(std::u16string_view login, bool teacher, std::u16string_view actingLogin,
                               std::u16string_view actingPassword)
{
    CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    if (!user)
        return false;
    user->SetTeacher(teacher);
    return true;
}

bool CPNUserDB::ChangePassword(std::u16string_view login, std::u16string password,
                               std::u16string_view confirmation, std::u16string_view actingLogin,
                               std::u16string_view actingPassword)
{
    CPNUser* user = FindForTeacher(login, actingLogin, actingPassword);
    if (!user || password != confirmation)
        return false;
    user->SetPassword(std::move(password));
    return true;
}

DatabaseLoad CPNUserDB::Load(const std::string& fileName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const bool exists = fs::exists(fs::u8path(fileName), error);
    // No file is the normal first run; the callers decide whether that is worth saying.
    if (!exists && !error)
        return DatabaseLoad::Missing;
    // From here on a file is there: whatever it holds, the bootstrap login no longer applies.
    m_bootstrapOpen = false;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const std::exception&) {
        return DatabaseLoad::Unreadable;
    }
    CPNUserDB loaded;
    try {
        CArchive ar(bytes, ServerClasses());
        loaded.Serialize(ar);
    } catch (const ArchiveError&) {
        std::cout << "Damaged file: " << fileName << std::endl;
        return DatabaseLoad::Damaged;
    }
    // The file's users go in front of any the list held before.
    m_users.splice(m_users.begin(), loaded.m_users);
    return DatabaseLoad::Loaded;
}

DatabaseLoad CPNUserDB::Reload(const std::string& fileName)
{
    CPNUserDB fresh;
    const DatabaseLoad load = fresh.Load(fileName);
    m_bootstrapOpen = m_bootstrapOpen && fresh.m_bootstrapOpen;
    if (load == DatabaseLoad::Loaded || load == DatabaseLoad::Missing) {
        // The file holds the users front to back and loading puts each at the front, which turns
        // the list around. A writer that reads back what it saved keeps its own order, so which
        // of two equal logins is the newest does not flip with every change.
        m_users = std::move(fresh.m_users);
        m_users.reverse();
    }
    return load;
}

std::vector<std::uint8_t> CPNUserDB::Bytes() const
{
    CArchive ar(ServerClasses());
    Store(ar);
    return ar.Bytes();
}

DatabaseSave CPNUserDB::Save(const std::string& fileName) const
{
    if (m_users.empty())
        return DatabaseSave::Empty;
    // The passwords are kept in the clear, as the file's layout has them: for the owner only.
    if (!WriteFileBytes(fileName, Bytes(), FileAccess::OwnerOnly)) {
        std::cout << "Cannot write to file: " << fileName << std::endl;
        return DatabaseSave::Failed;
    }
    return DatabaseSave::Written;
}
