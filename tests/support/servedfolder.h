#pragma once

// A server folder for the tests of the file service and its clients: a "userdb" with the teacher
// boss/secret and some students, served on loopback on a free port.

#include "server/fileservice.h"
#include "server/testdb.h"
#include "server/testgenerator.h"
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
inline void WriteUsers(const TempFolder& folder, std::initializer_list<StudentLogin> students)
{
    CPNUserDB users;
    ASSERT_TRUE(users.AddUserWithPassword(u"boss", u"B", u"secret", u"secret", true, kBootstrapLogin, u""));
    for (const StudentLogin& student : students) {
        ASSERT_TRUE(users.AddUserWithPassword(student.login, student.login, student.password,
                                              student.password, false, u"boss", u"secret"));
    }
    ASSERT_EQ(users.Save(folder.File("userdb")), DatabaseSave::Written);
}

// Keeps the tests in "testdb" and hands each out under its owner's login, as generating does;
// the number of files delivered.
inline std::size_t GiveOutTests(const TempFolder& folder, std::vector<std::unique_ptr<CPNTest>> given)
{
    CPNTestDB tests;
    for (auto& test : given)
        tests.AddTest(std::move(test));
    EXPECT_TRUE(tests.Save(folder.File("testdb")));
    std::vector<CPNTest*> delivered;
    for (const auto& test : tests.Tests())
        delivered.push_back(test.get());
    return DeliverTests(folder.Path(), delivered).written.size();
}

// Serves the folder on 127.0.0.1 on a free port; the service's notifications are dropped.
inline std::unique_ptr<FileService> ServeOnLoopback(const TempFolder& folder)
{
    FileServiceOptions options;
    options.folder = folder.Path();
    options.address = "127.0.0.1";
    options.port = 0;
    options.output = [](const std::string&) {};
    auto service = std::make_unique<FileService>(options);
    std::string error;
    EXPECT_TRUE(service->StartServer(&error)) << error;
    return service;
}
