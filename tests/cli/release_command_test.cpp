// brellis-cli release on a folder whose exam tests were handed out and partly handed in.

#include "brellis_commands.h"

#include "model/archive.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"
#include "server/handin.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

std::unique_ptr<CPNTest> ExamFor(const std::u16string& owner, int id)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(
        1, u"Vyber", u"", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(10);
    test->AddQuestion(choose);
    return test;
}

class ReleaseCommandTest : public testing::Test
{
protected:
    void SetUp() override { unsetenv("BRELLIS_PASSWORD"); }

    int Release(const std::string& password, std::vector<std::string> args)
    {
        setenv("BRELLIS_PASSWORD", password.c_str(), 1);
        args.insert(args.end(), {"--dir", folder.Path().string()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunRelease(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("BRELLIS_PASSWORD");
        return status;
    }

    // jan (test 1) and eva (test 2) are given exam tests; jan hands his in, eva has not yet.
    void HandOutExamsAndHandInJans()
    {
        WriteUsers(served, {{u"jan", u"pw"}, {u"eva", u"pe"}});
        std::vector<std::unique_ptr<CPNTest>> exams;
        exams.push_back(ExamFor(u"jan", 1));
        exams.push_back(ExamFor(u"eva", 2));
        const StoreResult stored = served.Change(FolderPart::Tests, [&](FolderDatabases& databases) {
            for (const auto& exam : exams)
                databases.tests.AddTest(ExamFor(exam->GetOwner(), exam->GetID()));
            return true;
        });
        ASSERT_TRUE(stored.Done()) << ToUtf8(stored.reason);
        for (const auto& exam : exams)
            ASSERT_FALSE(served.HandOutTest(*exam, true));

        TestDocument answered = ReadTestDocument(ReadFileBytes(folder.File("jan")));
        ASSERT_TRUE(answered.test && answered.test->SelectByID(1));
        answered.test->GetCurrent()->SetAnswerTick(0, true);
        const UploadOutcome handedIn =
            HandInTest(served, u"jan", WriteTestDocument(false, answered.test.get()), std::time(nullptr),
                       HandInOptions{}, [](const std::string&) {});
        ASSERT_TRUE(handedIn.Accepted()) << ToUtf8(handedIn.detail);
    }

    // The test the student's file holds now.
    std::unique_ptr<CPNTest> FileOf(const std::string& login) const
    {
        return ReadTestDocument(ReadFileBytes(folder.File(login))).test;
    }

    bool Released(const std::u16string& login, int testId) const
    {
        const std::optional<HandOut> handOut = served.OpenGradebook()->FindHandOut(login, testId);
        return handOut && handOut->released;
    }

    TempFolder folder;
    ServedFolder served{folder.Path()};
    std::string out;
    std::string err;
};

TEST_F(ReleaseCommandTest, ATeacherReleasesOneTestThenAllAndOnlyHandedInFilesTakeTheKey)
{
    HandOutExamsAndHandInJans();
    ASSERT_FALSE(HasKey(*FileOf("jan"))) << "the graded exam comes back without its key";

    EXPECT_EQ(Release("pe", {"--test", "1", "--as", "eva"}), 3) << "a student may not release";
    EXPECT_NE(err.find("refused"), std::string::npos);
    EXPECT_EQ(Release("wrong", {"--test", "1", "--as", "boss"}), 3);
    EXPECT_FALSE(Released(u"jan", 1));
    EXPECT_FALSE(HasKey(*FileOf("jan")));

    // Eva still writes a test with the same question: the release names her and, without a
    // terminal to ask on, waits for --yes.
    EXPECT_EQ(Release("secret", {"--test", "1", "--as", "boss"}), 1);
    EXPECT_NE(err.find("Test s rovnakými otázkami ešte píšu: eva."), std::string::npos) << err;
    EXPECT_FALSE(Released(u"jan", 1));
    ASSERT_EQ(Release("secret", {"--test", "1", "--yes", "--as", "boss"}), 0) << err;
    EXPECT_EQ(out, "1 tests released\n");
    EXPECT_TRUE(Released(u"jan", 1));
    EXPECT_FALSE(Released(u"eva", 2)) << "only the test with that id";
    const std::unique_ptr<CPNTest> jans = FileOf("jan");
    ASSERT_TRUE(jans);
    EXPECT_TRUE(HasKey(*jans));
    EXPECT_FALSE(jans->IsOpen()) << "the file keeps the graded test";

    ASSERT_EQ(Release("secret", {"--all", "--as", "boss"}), 0) << err;
    EXPECT_EQ(out, "0 tests released\n") << "jan's test is released already, eva's is not handed in";
    EXPECT_FALSE(Released(u"eva", 2)) << "a test still open is never released";
    EXPECT_FALSE(HasKey(*FileOf("eva"))) << "a test still open never shows its key";
}

TEST_F(ReleaseCommandTest, BadArgumentsAreRefusedWithStatusOne)
{
    WriteUsers(served, {});
    const std::vector<std::vector<std::string>> bad = {
        {"--as", "boss"},
        {"--all", "--test", "1", "--as", "boss"},
        {"--test", "x", "--as", "boss"},
        {"--test", "-1", "--as", "boss"},
        {"--all"},
        {"--all", "extra", "--as", "boss"},
        {"--all", "--as"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(Release("secret", args), 1) << testing::PrintToString(args);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(folder.Exists("gradebook"));
}

TEST_F(ReleaseCommandTest, AFolderWithoutUsersOrWithAGradebookThatDoesNotOpenGivesStatusTwo)
{
    EXPECT_EQ(Release("", {"--all", "--as", "Tolvu"}), 2) << "no userdb";
    EXPECT_FALSE(folder.Exists("gradebook")) << "a mistyped folder is left as it was";

    WriteUsers(served, {{u"jan", u"pw"}});
    std::filesystem::create_directory(folder.Path() / "gradebook");
    EXPECT_EQ(Release("secret", {"--all", "--as", "boss"}), 2);
    EXPECT_NE(err.find("gradebook"), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
}

} // namespace
