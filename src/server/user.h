#pragma once

// One user of the server: a login, a full name, a password and the teacher flag.

#include "model/archive.h"

#include <string>

class CPNUser : public CObject
{
public:
    CPNUser() = default;
    CPNUser(std::u16string login, std::u16string name, std::u16string password, bool teacher);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    const std::u16string& GetLogin() const { return m_login; }
    void SetLogin(std::u16string login) { m_login = std::move(login); }
    const std::u16string& GetName() const { return m_name; }
    void SetName(std::u16string name) { m_name = std::move(name); }
    const std::u16string& GetPassword() const { return m_password; }
    void SetPassword(std::u16string password) { m_password = std::move(password); }
    bool IsTeacher() const { return m_teacher; }
    void SetTeacher(bool teacher) { m_teacher = teacher; }

private:
    std::u16string m_login;
    std::u16string m_name;
    std::u16string m_password;
    bool m_teacher = false;
};

// The classes the server's files may hold: users, tests, questions and nets.
const ClassRegistry& ServerClasses();
