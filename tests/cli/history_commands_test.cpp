// brellis-cli regrade and log on a folder where a student handed his test in.

#include "brellis_commands.h"

#include "model/archive.h"
#include "questions/testdocument.h"
#include "server/handin.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One choose question whose key says only a is right; the student ticked a and b.
std::unique_ptr<CPNTest> ChooseTest(const std::u16string& owner, int id)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b"}, {true, false},
                                                                  std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(4);
    test->AddQuestion(choose);
    return test;
}

class HistoryCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteUsers(served, {{u"jan", u"pw"}, {u"eva", u"pe"}});
        std::vector<std::unique_ptr<CPNTest>> given;
        given.push_back(ChooseTest(u"jan", 1));
        given.push_back(ChooseTest(u"eva", 2));
        ASSERT_EQ(GiveOutTests(served, std::move(given)), 2u);
        std::unique_ptr<CPNTest> answers = ChooseTest(u"jan", 1);
        ASSERT_TRUE(answers->SelectByID(1));
        answers->GetCurrent()->SetAnswerTick(0, true);
        answers->GetCurrent()->SetAnswerTick(1, true);
        const UploadOutcome outcome = HandInTest(served, u"jan", WriteTestDocument(false, answers.get()), 1000,
                                                 HandInOptions(), [](const std::string&) {});
        ASSERT_EQ(outcome.reply, Reply::HandedIn);
    }

    int Run(int (*command)(const std::vector<std::string>&), std::vector<std::string> args,
            const char* password = "secret")
    {
        setenv("BRELLIS_PASSWORD", password, 1);
        args.insert(args.end(), {"--dir", folder.Path().string()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = command(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        unsetenv("BRELLIS_PASSWORD");
        return status;
    }

    TempFolder folder;
    ServedFolder served{folder.Path()};
    std::string out;
    std::string err;
};

TEST_F(HistoryCommandsTest, ATeacherRegradesAfterCorrectingTheKey)
{
    ASSERT_TRUE(served.Change(FolderPart::Tests, [](FolderDatabases& databases) {
                          for (const auto& test : databases.tests.Tests()) {
                              if (test->SelectByID(1))
                                  test->GetCurrent()->SetKeyTick(1, true);
                          }
                          return true;
                      }).Done());
    EXPECT_EQ(Run(RunRegrade, {"--as", "jan"}, "pw"), 3) << "a student may not";
    EXPECT_EQ(served.OpenGradebook()->Find(u"jan", 1)->earned, 0) << "a wrong tick costs the question";

    ASSERT_EQ(Run(RunRegrade, {"--test", "1", "--reason", "oprava kľúča", "--as", "boss"}), 0) << err;
    EXPECT_EQ(out, "jan test 1: 0 z 4 -> 4 z 4\n1 test regraded\n");
    EXPECT_EQ(served.OpenGradebook()->Find(u"jan", 1)->earned, 4);
    EXPECT_EQ(served.OpenGradebook()->Gradings(u"jan", 1).back().reason, u"oprava kľúča");

    EXPECT_EQ(Run(RunRegrade, {"--login", "eva", "--as", "boss"}), 0) << "eva has handed nothing in";
    EXPECT_EQ(out, "0 tests regraded\n");
    EXPECT_EQ(Run(RunRegrade, {"--test", "x", "--as", "boss"}), 1);
}

TEST_F(HistoryCommandsTest, AKeyCorrectedInThePoolIsTakenWhenAsked)
{
    std::unique_ptr<CPNTest> pool = ChooseTest(u"", 0);
    ASSERT_TRUE(pool->SelectByID(1));
    pool->GetCurrent()->SetKeyTick(1, true);
    ASSERT_TRUE(WriteFileBytes(folder.File("quesdb"), WriteTestDocument(false, pool.get())));
    ASSERT_EQ(Run(RunRegrade, {"--as", "boss"}), 0) << err;
    EXPECT_EQ(served.OpenGradebook()->Find(u"jan", 1)->earned, 0) << "testdb's key until asked";
    ASSERT_EQ(Run(RunRegrade, {"--from-pool", "--as", "boss"}), 0) << err;
    EXPECT_EQ(out, "2 questions took the key from quesdb\njan test 1: 0 z 4 -> 4 z 4\n1 test regraded\n");
    EXPECT_EQ(served.OpenGradebook()->Find(u"jan", 1)->earned, 4);
}

TEST_F(HistoryCommandsTest, TheLogIsPrintedWholeOrForOneStudent)
{
    ASSERT_EQ(Run(RunExtend, {"eva", "--minutes", "5", "--reason", "výpadok", "--as", "boss"}), 1)
        << "her test has no time limit";
    ASSERT_EQ(Run(RunLog, {}), 0) << err;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // time, event, login, test, actor, outcome, digest
    const std::string fields = out.substr(out.find('\t'));
    EXPECT_TRUE(fields.starts_with("\todovzdanie\tjan\t1\tjan\t#Test bol odovzdaný. Prijaté odpovede na 1 z 1 "
                                   "otázok.\t"))
        << fields;
    EXPECT_EQ(fields.size() - fields.rfind('\t') - 2, 64u) << "a SHA-256 in hex";
    ASSERT_EQ(Run(RunLog, {"--login", "eva"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run(RunLog, {"stray"}), 1);
}

} // namespace
