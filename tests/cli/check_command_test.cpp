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
        "stopped": null, "bounded": true, "safe": true, "live": false,
        "liveness": {"degree": 1, "holds": false}, "deadlockFree": true, "reversible": true,
        "levels": {"T3": {"low": 0, "high": 0}, "T2": {"low": 4, "high": 4}, "T1": {"low": 4, "high": 4}},
        "witnesses": {"notLive": {"sequence": [], "marking": {"P3": 0, "P2": 0, "P1": 1},
                                  "transition": "T3", "neverEnabled": true}}})");
    EXPECT_EQ(nlohmann::ordered_json::parse(result.out), expected);
}

// p -> t1 -> q, q -> t2 -> p + c, p + 2c -> t3 -> d, d -> t4 -> p: unbounded and reversible, but its
// coverability graph shows neither whether the initial marking comes back nor whether t3 and t4 are
// live. Places without a capacity have no limit.
constexpr const char* kPump = R"(<pnml><net id="n" type="http://www.pnml.org/version-2009/grammar/ptnet">
  <page id="g"><place id="p"><name><text>p</text></name><initialMarking><text>1</text></initialMarking></place>
  <place id="q"><name><text>q</text></name></place><place id="c"><name><text>c</text></name></place>
  <place id="d"><name><text>d</text></name></place>
  <transition id="t1"><name><text>t1</text></name></transition>
  <transition id="t2"><name><text>t2</text></name></transition>
  <transition id="t3"><name><text>t3</text></name></transition>
  <transition id="t4"><name><text>t4</text></name></transition>
  <arc id="a1" source="p" target="t1"/><arc id="a2" source="t1" target="q"/>
  <arc id="a3" source="q" target="t2"/><arc id="a4" source="t2" target="p"/><arc id="a5" source="t2" target="c"/>
  <arc id="a6" source="p" target="t3"/><arc id="a8" source="t3" target="d"/>
  <arc id="a7" source="c" target="t3"><inscription><text>2</text></inscription></arc>
  <arc id="a9" source="d" target="t4"/><arc id="a10" source="t4" target="p"/>
 </page></net></pnml>)";

TEST(CheckCommandTest, AnUnboundedNetGivesRangesAndOpenVerdictsWithTheirReasons)
{
    const std::string pump = Write("pump.pnml", kPump);
    const CommandResult result = Check(pump + " --json");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto check = nlohmann::json::parse(result.out);
    EXPECT_EQ(check["bounded"], false);
    EXPECT_EQ(check["deadlockFree"], true);
    EXPECT_TRUE(check["live"].is_null());
    EXPECT_TRUE(check["reversible"].is_null());
    EXPECT_EQ(check["liveness"], nlohmann::json::parse(R"({"degree": 1, "holds": true})"));
    EXPECT_EQ(check["reasons"],
              nlohmann::json::parse(R"({"live": "coverability", "reversible": "coverability"})"));
    EXPECT_EQ(check["levels"],
              nlohmann::json::parse(R"({"t1": {"low": 4, "high": 4}, "t2": {"low": 4, "high": 4},
        "t3": {"low": 1, "high": 4}, "t4": {"low": 1, "high": 4}})"));
    EXPECT_FALSE(check["witnesses"].contains("notReversible"));

    const CommandResult text = Check(pump);
    EXPECT_EQ(text.status, 0);
    for (const char* line :
         {"Reverzibilná: nezistené (graf pokrytia neohraničenej siete to nerozhodne)",
          "Živá (každý prechod stupňa 4): nezistené", "Živá stupňa 1: áno", "  t3: aspoň 1", "  t1: 4"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
}

TEST(CheckCommandTest, ExitStatusTellsHowTheCheckEnded)
{
    const std::string counter = Write("counter.pnml", kCounter);
    const CommandResult limited = Check(counter + " --json --max-states 3");
    EXPECT_EQ(limited.status, 3);
    const auto partial = nlohmann::json::parse(limited.out);
    EXPECT_EQ(partial["complete"], false);
    EXPECT_EQ(partial["stopped"], "states");
    EXPECT_EQ(partial["reasons"]["bounded"], "stopped");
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
