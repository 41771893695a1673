#pragma once

// A served folder for the tests of the file service and its clients: a temporary folder owned by
// a ServedFolder, with a "userdb" holding the teacher boss/secret and some students, served on
// loopback on a free port.

#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "server/fileservice.h"
#include "server/servedfolder.h"
#include "server/testdb.h"
#include "server/userdb.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct StudentLogin
{
    std::u16string login;
    std::u16string password;
};

// Writes "userdb" with the teacher boss/secret and the given students.
inline void WriteUsers(const ServedFolder& folder, std::initializer_list<StudentLogin> students)
{
    const StoreResult result = folder.Change(FolderPart::Users, [&](FolderDatabases& databases) {
        CPNUserDB& users = databases.users;
        EXPECT_TRUE(
            users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin, u""));
        for (const StudentLogin& student : students) {
            EXPECT_TRUE(users.AddUserWithPassword(student.login, student.login, student.password,
                                                  student.password, false, u"boss", u"secret"));
        }
        return true;
    });
    ASSERT_TRUE(result.Done()) << ToUtf8(result.reason);
}

inline void WriteUsers(const TempFolder& folder, std::initializer_list<StudentLogin> students)
{
    WriteUsers(ServedFolder(folder.Path()), students);
}

// Keeps the tests in "testdb" and hands each out under its owner's login, as generating does;
// the number of files delivered.
inline std::size_t GiveOutTests(const ServedFolder& folder, std::vector<std::unique_ptr<CPNTest>> given)
{
    std::vector<std::vector<std::uint8_t>> documents;
    std::vector<std::u16string> owners;
    const StoreResult result = folder.Change(FolderPart::Tests, [&](FolderDatabases& databases) {
        for (auto& test : given) {
            documents.push_back(WriteTestDocument(false, test.get()));
            owners.push_back(test->GetOwner());
            databases.tests.AddTest(std::move(test));
        }
        return true;
    });
    EXPECT_TRUE(result.Done()) << ToUtf8(result.reason);
    std::size_t written = 0;
    for (std::size_t i = 0; i < documents.size(); ++i)
        written += folder.WriteFile(owners[i], documents[i]) ? 0 : 1;
    return written;
}

inline std::size_t GiveOutTests(const TempFolder& folder, std::vector<std::unique_ptr<CPNTest>> given)
{
    return GiveOutTests(ServedFolder(folder.Path()), std::move(given));
}

// Records in the gradebook that the test was handed in (no graded document), for tests of what
// comes after a hand-in: only handed-in tests have solutions to release.
inline void MarkHandedIn(const ServedFolder& served, std::u16string_view login, int id)
{
    const std::unique_ptr<Gradebook> gradebook = served.OpenGradebook();
    HandInRecord record;
    record.login = std::u16string(login);
    record.testId = id;
    record.handedInAt = 1;
    Gradebook::Transaction transaction(*gradebook);
    gradebook->Store(record, std::vector<std::uint8_t>());
    transaction.Commit();
}

// Serves the folder on 127.0.0.1 on a free port; the service's notifications are dropped.
inline std::unique_ptr<FileService> ServeOnLoopback(const TempFolder& folder,
                                                    FileServiceOptions options = FileServiceOptions())
{
    options.folder = folder.Path();
    options.address = "127.0.0.1";
    options.port = 0;
    if (!options.output)
        options.output = [](const std::string&) {};
    auto service = std::make_unique<FileService>(options);
    std::string error;
    EXPECT_TRUE(service->StartServer(&error)) << error;
    return service;
}
