#include "cli/runcommand.h"
#include "questions/testdocument.h"
#include "server/user.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = testing::TempDir() + name;
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
}

std::shared_ptr<CPNQuestion> NetQuestion()
{
    std::shared_ptr<CPNQuestion> q = CPNQuestion::MakeDefault(QUESTION_COMPLETE_NET, 1);
    CPNPetriNet& net = *q->GetNet();
    net.AddPlace(1, 100, 100);
    net.AddBendPoint(2, 150, 100, true);
    net.AddTransition(3, 200, 80);
    net.FindByID(2);
    CPNObject* bend = net.GetCurrent();
    net.FindByID(1);
    net.GetCurrent()->AddArc(bend);
    net.GetCurrent()->FirstArc();
    net.GetCurrent()->SetArcWeight(2);
    q->SetMaxPoints(5);
    return q;
}

json Dump(const std::string& args)
{
    const CommandResult result = RunCommand(std::string(ORVANE_CLI) + " dump " + args);
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out);
}

} // namespace

TEST(Dump, ShowsATestDocumentWithItsNets)
{
    CPNTest test;
    test.SetOwner(u"žiak");
    test.AddQuestion(NetQuestion());
    const std::string path = Write("document.Ovnt", WriteTestDocument(true, &test));

    const json j = Dump(path);
    EXPECT_EQ(j["format"], "document");
    EXPECT_EQ(j["connectionCheck"], true);
    EXPECT_EQ(j["test"]["owner"], "žiak");
    const json& question = j["test"]["questions"][0];
    EXPECT_EQ(question["title"], "Dokonči PN");
    EXPECT_EQ(question["maxPoints"], 5);
    const json& objects = question["net"]["objects"];
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2]["label"]["text"], "Place.1");
    EXPECT_EQ(objects[2]["arcs"][0], (json{{"target", 2}, {"weight", 2}}));
}

TEST(Dump, UserDatabaseMasksPasswordsUnlessAsked)
{
    const CPNUser teacher(u"ucitel", u"Anna Nová", u"Tajne12345", true);
    CArchive ar(ServerClasses());
    ar << std::int32_t(1);
    ar.WriteObject(&teacher);
    const std::string path = Write("userdb", ar.Bytes());

    const json masked = Dump(path);
    EXPECT_EQ(masked["format"], "userdb");
    EXPECT_EQ(masked["users"][0]["login"], "ucitel");
    EXPECT_EQ(masked["users"][0]["teacher"], true);
    EXPECT_EQ(masked["users"][0]["password"], "********");
    EXPECT_EQ(Dump(path + " --show-passwords")["users"][0]["password"], "Tajne12345");
}

TEST(Dump, TestDatabaseListsEveryRecord)
{
    const auto shared = NetQuestion();
    CPNTest first;
    CPNTest second;
    second.SetID(1);
    first.AddQuestion(shared);
    second.AddQuestion(shared);
    CArchive ar(ServerClasses());
    ar.WriteObject(&first);
    ar.WriteObject(&second);
    const std::string path = Write("tests.bin", ar.Bytes());

    const json j = Dump(path + " --as testdb");
    ASSERT_EQ(j["tests"].size(), 2u);
    EXPECT_EQ(j["tests"][1]["id"], 1);
    EXPECT_EQ(j["tests"][1]["questions"][0]["title"], "Dokonči PN");
}

TEST(Dump, DamagedOrMissingFilesGiveOneLineAndStatusTwo)
{
    CPNTest test;
    test.AddQuestion(NetQuestion());
    std::vector<std::uint8_t> bytes = WriteTestDocument(false, &test);
    bytes.resize(bytes.size() / 2);
    const std::string damaged = Write("damaged.Ovnt", bytes);

    for (const std::string& path : {damaged, testing::TempDir() + "missing.Ovnt"}) {
        const CommandResult result = RunCommand(std::string(ORVANE_CLI) + " dump " + path);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_NE(RunCommand(std::string(ORVANE_CLI) + " dump " + damaged).err.find("end of file"),
              std::string::npos);
    EXPECT_EQ(RunCommand(std::string(ORVANE_CLI) + " dump").status, 1);
    // A user database with a negative count is damaged, as the file service takes it.
    const std::string negative = Write("userdb", {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(RunCommand(std::string(ORVANE_CLI) + " dump " + negative + " --as userdb").status, 2);
    EXPECT_EQ(RunCommand(std::string(ORVANE_CLI) + " dump " + damaged + " --as nothing").status, 1);
}
