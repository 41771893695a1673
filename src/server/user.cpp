#include "user.h"

#include "questions/testdocument.h"

CPNUser::CPNUser(std::u16string login, std::u16string name, std::u16string password, bool teacher)
    : m_login(std::move(login)), m_name(std::move(name)), m_password(std::move(password)), m_teacher(teacher)
{
}

const CRuntimeClass& CPNUser::RuntimeClass()
{
    static const CRuntimeClass cls{"CPNUser", 1,
                                   []() -> std::unique_ptr<CObject> { return std::make_unique<CPNUser>(); }};
    return cls;
}

void CPNUser::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_teacher << m_name << m_login << m_password;
    else
        ar >> m_teacher >> m_name >> m_login >> m_password;
}

const ClassRegistry& ServerClasses()
{
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add(QuestionClasses());
        r.Add(CPNUser::RuntimeClass());
        return r;
    }();
    return registry;
}
