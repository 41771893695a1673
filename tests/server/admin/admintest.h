#pragma once

// Small builders the tests of the server's administration share: a temporary served folder, a
// session logged in on it, and a question pool stored as "quesdb".

#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "server/admin/brellissession.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A session on a fresh folder, logged in with the bootstrap login (empty bootstrap password),
// which makes the default teacher account "Tolvu".
inline std::unique_ptr<BrellisSession> TeacherSession(const std::filesystem::path& folder)
{
    auto session = std::make_unique<BrellisSession>(folder, BootstrapPassword());
    session->LoadDatabases();
    EXPECT_TRUE(session->CheckLogin(u"Tolvu", u""));
    EXPECT_TRUE(session->BeginSession(u"Tolvu", u"").done);
    return session;
}

inline void AddStudent(BrellisSession& session, const std::u16string& login, const std::u16string& password)
{
    const ChangeOutcome added = session.ChangeUsers([&] {
        return session.Users().AddUserWithPassword(login, u"Študent " + login, password, password, false,
                                                   session.ActingLogin(), session.ActingPassword())
                   ? ChangeOutcome::Done()
                   : ChangeOutcome::Refused(u"nepridaný");
    });
    ASSERT_TRUE(added.done) << ToUtf8(added.reason);
}

struct PoolQuestion
{
    int id;
    QuestionKind kind;
    std::int16_t points;
};

inline std::unique_ptr<CPNTest> MakePool(const std::vector<PoolQuestion>& questions)
{
    auto pool = std::make_unique<CPNTest>();
    for (const PoolQuestion& q : questions) {
        std::shared_ptr<CPNQuestion> question = CPNQuestion::MakeDefault(q.kind, q.id);
        question->SetTitle(u"Otázka " + std::u16string(1, static_cast<char16_t>(u'A' + q.id % 26)));
        question->SetMaxPoints(q.points);
        pool->AddQuestion(question);
    }
    return pool;
}

inline void AddToPool(CPNTest& pool, const std::vector<PoolQuestion>& questions)
{
    const auto made = MakePool(questions);
    for (const auto& question : made->Questions())
        pool.AddQuestion(question);
}

// Stores the pool as the workbench stores its question collection: a test document.
inline void WriteQuestionDatabase(const std::filesystem::path& folder,
                                  const std::vector<PoolQuestion>& questions)
{
    const auto pool = MakePool(questions);
    ASSERT_TRUE(WriteFileBytes((folder / "quesdb").string(), WriteTestDocument(false, pool.get())));
}
