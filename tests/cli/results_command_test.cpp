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

std::unique_ptr<CPNTest> TestFor(const std::u16string& owner, int id)
{
    auto test = std::make_unique<CPNTest>();
    test->SetOwner(owner);
    test->SetID(id);
    std::shared_ptr<CPNQuestion> choose = CPNQuestion::MakeChoose(
        1, u"Vyber", u"", {u"a", u"b"}, {true, false}, std::make_unique<CPNPetriNet>());
    choose->SetMaxPoints(10);
    std::shared_ptr<CPNQuestion> free = CPNQuestion::MakeDrawNetUngraded(2, u"Bez opravy", u"");
    free->SetMaxPoints(5);
    test->AddQuestion(free);
    test->AddQuestion(choose);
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

TEST_F(ResultsCommandTest, PrintsTheRowsOfAHandInMadeThroughTheService)
{
    WriteUsers(folder, {{u"jan", u"pw"}, {u"eva", u"pe"}});
    std::vector<std::unique_ptr<CPNTest>> given;
    given.push_back(TestFor(u"jan", 0));
    given.push_back(TestFor(u"eva", 1));
    ASSERT_EQ(GiveOutTests(folder, std::move(given)), 2u);
    {
        const auto service = ServeOnLoopback(folder);
        const ServerEndpoint server{"127.0.0.1", service->Port()};
        ASSERT_TRUE(
            TransferFile(LinkDirection::Download, server, u"jan", u"pw", u"jan", workbench.Path()).ok);
        TestDocument document = ReadTestDocument(ReadFileBytes(workbench.File("jan")));
        ASSERT_TRUE(document.test && document.test->SelectByID(1));
        document.test->GetCurrent()->SetAnswerTick(0, true);
        ASSERT_TRUE(WriteFileBytes(workbench.File("jan"), WriteTestDocument(false, document.test.get())));
        const LinkResult handedIn =
            TransferFile(LinkDirection::Upload, server, u"jan", u"pw", u"jan", workbench.Path());
        ASSERT_TRUE(handedIn.ok) << handedIn.detail;
    }

    const HandInRecord record = *Gradebook::Open(folder.Path() / "gradebook")->Find(u"jan", 0);
    ASSERT_TRUE(record.handedInAt);
    ASSERT_EQ(Results({"--csv"}), 0) << err;
    const std::string time = ToUtf8(FormatDateTime(*record.handedInAt));
    EXPECT_EQ(out,
              "Prihlasovacie meno,Meno,Test,Stav,Stiahnutý,Odovzdaný,Po čase,Body,Čaká na opravu,Maximum,"
              "Opravil,Predĺženie,Otázka 1: Bez opravy,Otázka 2: Vyber\r\n"
              "eva,eva,1,NA VYPRACOVANIE,,,,,,15,,,,\r\n"
              "jan,jan,0,VYPRACOVANÝ," +
                  time + "," + time + ",,10,5,15,,,?,10\r\n");

    ASSERT_EQ(Results({}), 0) << err;
    EXPECT_NE(out.find("Prihlasovacie meno  Meno  Test  Stav"), std::string::npos) << out;
    EXPECT_NE(out.find("VYPRACOVANÝ"), std::string::npos);
}

TEST_F(ResultsCommandTest, ADamagedGradebookIsToldAndBadArgumentsRefused)
{
    WriteUsers(folder, {{u"jan", u"pw"}});
    folder.Write("gradebook", "not a database at all, just some text that goes on for a while");
    EXPECT_EQ(Results({"--csv"}), 2);
    EXPECT_NE(err.find("gradebook"), std::string::npos);
    EXPECT_EQ(out.substr(0, 18), "Prihlasovacie meno");
    EXPECT_EQ(Results({"--tsv"}), 1);
    EXPECT_EQ(Results({"extra"}), 1);
}

} // namespace
