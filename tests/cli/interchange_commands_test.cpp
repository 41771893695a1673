// Runs the built orvane-cli import and export on files written here and checks what they make.

#include "cli/runcommand.h"
#include "support/tempfolder.h"

#include "interchange/pnmlimport.h"
#include "model/textcodec.h"
#include "questions/testdocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* HandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
 <net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="g">
  <place id="a"><name><text>vstup</text></name><graphics><position x="100" y="100"/></graphics>
   <initialMarking><text>3</text></initialMarking></place>
  <place id="b"><name><text>výstup</text></name><graphics><position x="300" y="100"/></graphics></place>
  <transition id="t"><graphics><position x="200" y="100"/></graphics></transition>
  <arc id="in" source="a" target="t"><inscription><text>2</text></inscription></arc>
  <arc id="out" source="t" target="b"/>
  <arc id="wrong" source="a" target="b"/>
 </page></net></pnml>)";

std::unique_ptr<CPNPetriNet> TwoPlaces()
{
    auto net = std::make_unique<CPNPetriNet>();
    net->AddPlace(1, 100, 400);
    net->AddPlace(2, 300, 400);
    return net;
}

class InterchangeCommandTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return m_folder.File(name); }

    static CommandResult Cli(const std::string& args)
    {
        return RunCommand(std::string(ORVANE_CLI) + " " + args);
    }

    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }

    // A complete-the-net question whose template has one place and whose solution has two, and a
    // choice question with a net as its picture. Loading puts them in the list in the reverse of
    // the order held here, and the workbench numbers them 0 and 1 whatever ids the file holds.
    std::string WriteTest() const
    {
        CPNTest test;
        auto choose = CPNQuestion::MakeChoose(4, u"Ktoré prechody sú živé?", u"Vyber všetky živé prechody.",
                                              {u"t1", u"t2"}, {true, false}, TwoPlaces());
        auto templateNet = std::make_unique<CPNPetriNet>();
        templateNet->AddPlace(1, 100, 400);
        auto complete = CPNQuestion::MakeCompleteNet(7, u"Dokonči sieť", u"Doplň druhé miesto.",
                                                     std::move(templateNet), TwoPlaces());
        test.AddQuestion(std::move(complete));
        test.AddQuestion(std::move(choose));
        const std::vector<std::uint8_t> bytes = WriteTestDocument(true, &test);
        WriteFile("test.Ovnt", std::string(bytes.begin(), bytes.end()));
        return PathOf("test.Ovnt");
    }

    TempFolder m_folder;
};

} // namespace

TEST_F(InterchangeCommandTest, ImportMakesADocumentWithOneFreeDrawing)
{
    WriteFile("net.pnml", HandWritten);
    const CommandResult result = Cli("import " + PathOf("net.pnml") + " --out " + PathOf("net.Ovnt"));
    ASSERT_EQ(result.status, 0) << result.err;
    // The arc between two places is left out, and the user is told.
    EXPECT_NE(result.err.find("„wrong“"), std::string::npos) << result.err;

    const TestDocument document = ReadTestDocument(ReadFileBytes(PathOf("net.Ovnt")));
    ASSERT_TRUE(document.test);
    ASSERT_EQ(document.test->Questions().size(), 1u);
    const CPNQuestion& question = *document.test->Questions().front();
    EXPECT_EQ(question.GetKind(), QUESTION_FREE_DRAWING);
    ASSERT_TRUE(question.GetNet());
    int places = 0;
    int tokens = 0;
    for (const auto& object : question.GetNet()->Objects()) {
        places += object->GetType() == PN_PLACE ? 1 : 0;
        tokens += object->GetTokens();
    }
    EXPECT_EQ(places, 2);
    EXPECT_EQ(tokens, 3);
}

TEST_F(InterchangeCommandTest, ImportRefusesWhatItCannotReadAndWritesNothing)
{
    WriteFile("coloured.pnml",
              R"(<pnml><net id="c" type="http://www.pnml.org/version-2009/grammar/symmetricnet"/></pnml>)");
    WriteFile("broken.pnml", "<pnml><net");
    struct Row
    {
        std::string args;
        int status;
        std::string message;
    };
    const Row rows[] = {
        {"import " + PathOf("coloured.pnml") + " --out " + PathOf("out.Ovnt"), 1, "farebná"},
        {"import " + PathOf("broken.pnml") + " --out " + PathOf("out.Ovnt"), 1, "XML"},
        {"import " + PathOf("missing.pnml") + " --out " + PathOf("out.Ovnt"), 2, "no such file"},
        {"import " + PathOf("coloured.pnml"), 1, "--out"},
        {"import --out " + PathOf("out.Ovnt"), 1, "no input file"},
    };
    for (const Row& row : rows) {
        const CommandResult result = Cli(row.args);
        EXPECT_EQ(result.status, row.status) << row.args;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << row.args << "\n" << result.err;
        EXPECT_FALSE(fs::exists(PathOf("out.Ovnt"))) << row.args;
    }
}

TEST_F(InterchangeCommandTest, ExportsEveryQuestionInALoop)
{
    const std::string test = WriteTest();
    const CommandResult list = Cli("export " + test + " --list");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "0\tDokonči sieť\n1\tKtoré prechody sú živé?\n");

    std::istringstream ids(list.out);
    for (std::string line; std::getline(ids, line);) {
        const std::string id = line.substr(0, line.find('\t'));
#ifdef ORVANE_NO_PICTURES
        for (const std::string format : {"pnml"}) {
#else
        for (const std::string format : {"png", "svg", "pdf", "pnml"}) {
#endif
            const std::string out = PathOf("q" + id + "." + format);
            // Without a platform chosen, the command runs offscreen by itself.
            const CommandResult result =
                RunCommand("env -u QT_QPA_PLATFORM " + std::string(ORVANE_CLI) + " export " + test +
                           " --question " + id + " --format " + format + " --out " + out);
            ASSERT_EQ(result.status, 0) << format << ": " << result.err;
            const std::string bytes = ReadWholeFile(out);
            const std::string start = format == "png" ? "\x89PNG" : format == "pdf" ? "%PDF" : "<?xml";
            EXPECT_EQ(bytes.substr(0, start.size()), start) << out;
        }
#ifndef ORVANE_NO_PICTURES
        // The question's page comes with its wording.
        EXPECT_NE(ReadWholeFile(PathOf("q" + id + ".svg")).find(id == "1" ? "Vyber v" : "Dopl"),
                  std::string::npos);
#endif
    }
}

TEST_F(InterchangeCommandTest, ExportsTheNetShownOrTheSolution)
{
    const std::string test = WriteTest();
    const PageArea page = AreaOfPage(3000);
    for (const auto& [flag, places] : {std::pair{"", 1}, std::pair{" --solution", 2}}) {
        const std::string out = PathOf("q0.pnml");
        const CommandResult result =
            Cli("export " + test + " --question 0 --format pnml --out " + out + flag);
        ASSERT_EQ(result.status, 0) << result.err;
        const PnmlImport back = ImportPnmlFile(out, page);
        ASSERT_TRUE(back.net) << ToUtf8(back.error);
        EXPECT_EQ(static_cast<int>(back.net->Objects().size()), places) << flag;
        EXPECT_EQ(back.netName, u"Dokonči sieť");
    }
}

TEST_F(InterchangeCommandTest, ExportRefusesBadRequests)
{
    const std::string test = WriteTest();
    const std::string out = " --out " + PathOf("x");
    struct Row
    {
        std::string args;
        int status;
        std::string message;
    };
    std::vector<Row> rows = {
        {test + " --format gif" + out, 1, "unknown format 'gif'"},
        {test + out, 1, "no --format"},
        {test + " --format png", 1, "--out"},
        {test + " --question 99 --format png" + out, 1, "no question with id 99"},
        {test + " --question x --format png" + out, 1, "--question"},
        {test + " --format png --scale big" + out, 1, "--scale"},
        {PathOf("missing.Ovnt") + " --format png" + out, 2, "missing.Ovnt"},
        {test + " --format pnml --out " + PathOf("no/such/folder/x.pnml"), 2, "cannot write"},
    };
#ifndef ORVANE_NO_PICTURES
    rows.push_back({test + " --format png --scale 100" + out, 1, "Mierka"});
    rows.push_back({test + " --format svg --out " + PathOf("no/such/folder/x.svg"), 2, "nedá zapísať"});
#endif
    for (const Row& row : rows) {
        const CommandResult result = Cli("export " + row.args);
        EXPECT_EQ(result.status, row.status) << row.args << "\n" << result.err;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << row.args << "\n" << result.err;
    }
    EXPECT_FALSE(fs::exists(PathOf("x")));
}
