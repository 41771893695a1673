// Runs the built orvane-cli grade on documents written here and reads what it prints.

#include "analysis/netbuilder.h"
#include "cli/runcommand.h"
#include "questions/testdocument.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class GradeCommandTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return m_folder.File(name); }

    CommandResult Grade(const std::string& args) const
    {
        return RunCommand(std::string(ORVANE_CLI) + " grade " + args);
    }

    // A choice question worth 10 answered for 5, an ungraded drawing worth 5, and a
    // by-requirements drawing worth 6 whose net has 32766 states.
    std::string WriteDocument(const std::string& name, std::uint8_t flagByte = 1) const
    {
        CPNTest test;
        test.SetID(9);
        Requirements requirements;
        requirements[2] = {true, 1};
        auto req = CPNQuestion::MakeDrawNetReq(3, u"Nakresli PN podla požiadaviek", u"", requirements);
        req->SetNet(BuildNet({{{1, 32766}}, 1, {{false, 0, 0}}}));
        req->SetMaxPoints(6);
        test.AddQuestion(std::move(req));
        auto ungraded = CPNQuestion::MakeDefault(QUESTION_DRAW_NET_UNGRADED, 2);
        ungraded->SetMaxPoints(5);
        test.AddQuestion(std::move(ungraded));
        auto choice = CPNQuestion::MakeChoose(1, u"Vyber správne odpovede", u"", {u"a", u"b", u"c"},
                                              {true, false, true}, std::make_unique<CPNPetriNet>());
        choice->SetAnswerTick(0, true);
        choice->SetMaxPoints(10);
        test.AddQuestion(std::move(choice));
        std::vector<std::uint8_t> bytes = WriteTestDocument(true, &test);
        bytes.front() = flagByte;
        const std::string path = PathOf(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

private:
    TempFolder m_folder;
};

TEST_F(GradeCommandTest, PrintsTheResultsPage)
{
    const std::string in = WriteDocument("test.Ovnt");
    // A test budget of none or of some seconds leaves this small test to be graded whole.
    for (const std::string options : {"", " --test-budget 0", " --test-budget 30"}) {
        SCOPED_TRACE(options);
        const CommandResult run = Grade(in + options);
        ASSERT_EQ(run.status, 0) << run.err;
        // Loading a test reverses the stored order of its questions.
        EXPECT_EQ(run.out, "VÝSLEDKY TESTU\n"
                           "3: Nakresli PN podla požiadaviek  6 z 6\n"
                           "2: Nakresli PN (bez opravy)       ? z 5 *\n"
                           "1: Vyber správne odpovede         5 z 10\n"
                           "CELKOVÝ POČET BODOV: 11-16 z 21 *\n"
                           "* Niektoré otázky budú opravené a ohodnotené dodatočne.\n");
    }
}

TEST_F(GradeCommandTest, JsonHasEveryQuestionInListOrderAndTheTotals)
{
    const CommandResult run = Grade(WriteDocument("test.Ovnt") + " --json --max-states 100");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out);
    const nlohmann::json expected = {{"questions",
                                      {{{"id", 3},
                                        {"title", "Nakresli PN podla požiadaviek"},
                                        {"kind", 2016},
                                        {"points", -1},
                                        {"maxPoints", 6},
                                        {"resultFlags", 0}},
                                       {{"id", 2},
                                        {"title", "Nakresli PN (bez opravy)"},
                                        {"kind", 2026},
                                        {"points", -1},
                                        {"maxPoints", 5},
                                        {"resultFlags", 0}},
                                       {{"id", 1},
                                        {"title", "Vyber správne odpovede"},
                                        {"kind", 2002},
                                        {"points", 5},
                                        {"maxPoints", 10},
                                        {"resultFlags", 0}}}},
                                     {"earned", 5},
                                     {"pending", 11},
                                     {"maximum", 21}};
    EXPECT_EQ(result, expected);
    // The state limit is explained on standard error.
    EXPECT_NE(run.err.find("Otázka 3"), std::string::npos);
}

TEST_F(GradeCommandTest, OutWritesTheGradedDocument)
{
    const std::string out = PathOf("graded.Ovnt");
    const CommandResult run = Grade(WriteDocument("test.Ovnt", 7) + " --json --out " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(out);
    EXPECT_EQ(bytes.front(), 7);
    const TestDocument document = ReadTestDocument(bytes);
    ASSERT_TRUE(document.test);
    EXPECT_FALSE(document.test->IsOpen());
    EXPECT_EQ(document.test->GetID(), 9);
    const TestTotals totals = document.test->Totals();
    EXPECT_EQ(totals.earned, 11);
    EXPECT_EQ(totals.pending, 5);
}

TEST_F(GradeCommandTest, DocumentWithoutATestGradesNothing)
{
    const std::string in = PathOf("empty.Ovnt");
    ASSERT_TRUE(WriteFileBytes(in, WriteTestDocument(false, nullptr)));
    const CommandResult run = Grade(in + " --json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out),
              (nlohmann::json{
                  {"questions", nlohmann::json::array()}, {"earned", 0}, {"pending", 0}, {"maximum", 0}}));
    const CommandResult text = Grade(in);
    EXPECT_EQ(text.out, "VÝSLEDKY TESTU\nCELKOVÝ POČET BODOV: 0 z 0\n");
}

TEST_F(GradeCommandTest, AnExamTestWithoutItsKeyIsLeftToTheServer)
{
    // A student's exam test as the server hands it out: his login, and no key to grade by.
    CPNTest test;
    test.SetID(4);
    test.SetOwner(u"jan");
    auto choice = CPNQuestion::MakeChoose(1, u"Vyber", u"", {u"a", u"b"}, {false, false},
                                          std::make_unique<CPNPetriNet>());
    choice->SetAnswerTick(0, true);
    test.AddQuestion(std::move(choice));
    const std::string in = PathOf("exam.Ovnt");
    ASSERT_TRUE(WriteFileBytes(in, WriteTestDocument(false, &test)));
    const CommandResult run = Grade(in + " --out " + PathOf("graded.Ovnt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no key"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(PathOf("graded.Ovnt")));
}

TEST_F(GradeCommandTest, BadInputExitsWithTwoAndWritesNothing)
{
    const std::string out = PathOf("graded.Ovnt");
    const std::string damaged = PathOf("damaged.Ovnt");
    std::vector<std::uint8_t> bytes = ReadFileBytes(WriteDocument("test.Ovnt"));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteFileBytes(damaged, bytes));
    for (const std::string& in : {PathOf("missing.Ovnt"), damaged}) {
        SCOPED_TRACE(in);
        const CommandResult run = Grade(in + " --out " + out);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(GradeCommandTest, UsageErrorsExitWithOne)
{
    const std::string in = WriteDocument("test.Ovnt");
    for (const std::string& args :
         {std::string(), in + " --long-search maybe", in + " --max-states 0", in + " --max-states x",
          in + " --time-limit 0", in + " --test-budget -1", in + " --test-budget 1.5", in + " --test-budget",
          in + " --test-budget 86401", in + " --out", in + " --frobnicate", in + " " + in}) {
        SCOPED_TRACE(args);
        const CommandResult run = Grade(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
