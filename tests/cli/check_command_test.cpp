// orvane-cli check on a small PNML file: the JSON it prints, the exit status of a limit and of an
// unreadable file.

#include "runcommand.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// P1 -> T1 -> P2 -> T2 -> P1 with one token, and T3 on a self-loop of the empty P3: T3 never
// fires, so the net is not live although it has no deadlock.
constexpr const char* kNet = R"(<pnml xmlns="http://www.pnml.org/version-2009/grammar/pnml">
 <net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet"><page id="g">
  <place id="a"><name><text>P1</text></name><initialMarking><text>1</text></initialMarking></place>
  <place id="b"><name><text>P2</text></name></place>
  <place id="c"><name><text>P3</text></name></place>
  <transition id="t"><name><text>T1</text></name></transition>
  <transition id="u"><name><text>T2</text></name></transition>
  <transition id="v"><name><text>T3</text></name></transition>
  <arc id="x" source="a" target="t"/><arc id="y" source="t" target="b"/>
  <arc id="z" source="b" target="u"/><arc id="w" source="u" target="a"/>
  <arc id="q" source="c" target="v"/><arc id="r" source="v" target="c"/>
 </page></net></pnml>)";

// A source transition into a place of capacity 32766: 32767 states.
constexpr const char* kCounter = R"(<pnml><net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet">
  <page id="g"><place id="a"><name><text>P</text></name><capacity><text>32766</text></capacity></place>
  <transition id="t"><name><text>T</text></name></transition><arc id="x" source="t" target="a"/>
 </page></net></pnml>)";

std::string Write(const std::string& name, const std::string& text)
{
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

CommandResult Check(const std::string& args)
{
    return RunCommand(std::string(ORVANE_CLI) + " check " + args);
}

TEST(CheckCommandTest, PrintsThePropertiesLevelsAndWitnessesAsJson)
{
    const CommandResult result = Check(Write("check.pnml", kNet) + " --json");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto expected = nlohmann::ordered_json::parse(R"({"states": 2, "complete": true,
        "bounded": true, "safe": true, "live": false, "deadlockFree": true, "reversible": true,
        "levels": {"T3": 0, "T2": 4, "T1": 4},
        "witnesses": {"notLive": {"sequence": [], "marking": {"P3": 0, "P2": 0, "P1": 1},
                                  "transition": "T3", "neverEnabled": true}}})");
    EXPECT_EQ(nlohmann::ordered_json::parse(result.out), expected);
}

TEST(CheckCommandTest, ExitStatusTellsHowTheCheckEnded)
{
    const std::string counter = Write("counter.pnml", kCounter);
    const CommandResult limited = Check(counter + " --json --max-states 3");
    EXPECT_EQ(limited.status, 3);
    const auto partial = nlohmann::json::parse(limited.out);
    EXPECT_EQ(partial["complete"], false);
    EXPECT_EQ(partial["safe"], false);
    EXPECT_TRUE(partial["bounded"].is_null());
    EXPECT_EQ(partial["witnesses"]["unsafe"]["sequence"], nlohmann::json::parse(R"(["T", "T"])"));

    const CommandResult text = Check(counter + " --max-states 3");
    EXPECT_EQ(text.status, 3);
    EXPECT_NE(text.out.find("Čiastočný výsledok"), std::string::npos) << text.out;

    EXPECT_EQ(Check(testing::TempDir() + "missing.Ovnt").status, 2);
    EXPECT_EQ(Check(Write("broken.Ovnt", "\x01\x02")).status, 2);
    EXPECT_EQ(Check(counter + " --max-states none").status, 1);
}

} // namespace
