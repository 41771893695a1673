// brellis-cli results after a hand-in made through the real file service with the workbench's
// server link.

#include "brellis_commands.h"

#include "link/serverlink.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"
#include "server/admin/resultstable.h"
#include "server/gradebook.h"
#include "server/testdb.h"
#include "server/testgenerator.h"
#include "support/servedfolder.h"

#include <gtest/gtest.h>

namespace {

// The pool's two questions; a student's test holds them in his own order.
std::unique_ptr<CPNTest> TestFor(const std::u16string& owner, int id, bool chooseFirst = false)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(
        1, u"Vyber", u"", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(10);
    std::shared_ptr<CPNQuestion> free = CPNQuestion::MakeDrawNetUngraded(2, u"Bez opravy", u"");
    free->SetMaxPoints(5);
    test->AddQuestion(chooseFirst ? choose : free);
    test->AddQuestion(chooseFirst ? free : choose);
    return test;
}

class ResultsCommandTest : public testing::Test
{
protected:
    int Results(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--dir", folder.Path().string()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunResults(args);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    TempFolder folder;
    TempFolder workbench;
    std::string out;
    std::string err;
};

// Two students with the questions in different orders: each column is one pool question for both.
TEST_F(ResultsCommandTest, PrintsTheColumnsByPoolQuestionForHandInsMadeThroughTheService)
{
    WriteUsers(folder, {{u"jan", u"pw"}, {u"eva", u"pe"}, {u"ivo", u"pi"}});
    const std::unique_ptr<CPNTest> pool = TestFor(u"", 0);
    ASSERT_TRUE(WriteFileBytes(folder.File("quesdb"), WriteTestDocument(false, pool.get())));
    std::vector<std::unique_ptr<CPNTest>> given;
    given.push_back(TestFor(u"jan", 0));
    given.push_back(TestFor(u"eva", 1, true));
    given.push_back(TestFor(u"ivo", 2));
    ASSERT_EQ(GiveOutTests(folder, std::move(given)), 3u);
    {
        const auto service = ServeOnLoopback(folder);
        const ServerEndpoint server{"127.0.0.1", service->Port()};
        for (const auto& [login, password] : {std::pair(u"jan", u"pw"), std::pair(u"eva", u"pe")}) {
            ASSERT_TRUE(
                TransferFile(LinkDirection::Download, server, login, password, login, workbench.Path()).ok);
            const std::string file = workbench.File(ToUtf8(login));
            TestDocument document = ReadTestDocument(ReadFileBytes(file));
            ASSERT_TRUE(document.test && document.test->SelectByID(1));
            document.test->GetCurrent()->SetAnswerTick(0, true);
            ASSERT_TRUE(WriteFileBytes(file, WriteTestDocument(false, document.test.get())));
            const LinkResult handedIn =
                TransferFile(LinkDirection::Upload, server, login, password, login, workbench.Path());
            ASSERT_TRUE(handedIn.ok) << handedIn.detail;
        }
    }

    const auto gradebook = Gradebook::Open(folder.Path() / "gradebook");
    const HandInRecord jan = *gradebook->Find(u"jan", 0);
    const HandInRecord eva = *gradebook->Find(u"eva", 1);
    ASSERT_TRUE(jan.handedInAt && eva.handedInAt);
    ASSERT_EQ(Results({"--csv"}), 0) << err;
    const auto times = [](const HandInRecord& record) {
        const std::string time = ToUtf8(FormatDateTime(*record.handedInAt));
        return time + "," + time;
    };
    // Eva got "Vyber" first and jan second: both earn its 10 points in its one column.
    EXPECT_EQ(out,
              "\xEF\xBB\xBFPrihlasovacie meno,Meno,Test,Stav,Stiahnutý,Odovzdaný,Po čase,Body,Čaká na opravu,"
              "Maximum,Opravil,Predĺženie,Bez opravy,Vyber\r\n"
              "eva,eva,1,VYPRACOVANÝ," +
                  times(eva) +
                  ",,10,5,15,,,?,10\r\n"
                  "ivo,ivo,2,NA VYPRACOVANIE,,,,,,15,,,,\r\n"
                  "jan,jan,0,VYPRACOVANÝ," +
                  times(jan) + ",,10,5,15,,,?,10\r\n");

    ASSERT_EQ(Results({}), 0) << err;
    EXPECT_NE(out.find("Prihlasovacie meno  Meno  Test  Stav"), std::string::npos) << out;
    EXPECT_NE(out.find("Bez opravy  Vyber"), std::string::npos) << out;
}

TEST_F(ResultsCommandTest, ADamagedGradebookIsToldAndBadArgumentsRefused)
{
    WriteUsers(folder, {{u"jan", u"pw"}});
    folder.Write("gradebook", "not a database at all, just some text that goes on for a while");
    EXPECT_EQ(Results({"--csv"}), 2);
    EXPECT_NE(err.find("gradebook"), std::string::npos);
    EXPECT_EQ(out.substr(0, 21), "\xEF\xBB\xBFPrihlasovacie meno");
    EXPECT_EQ(Results({"--tsv"}), 1);
    EXPECT_EQ(Results({"extra"}), 1);
}

} // namespace
