#include "workbench/pages/netpropertiesreport.h"

#include "analysis/netbuilder.h"
#include "model/petrinet.h"
#include "model/textcodec.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

CPNObject* Find(CPNPetriNet& net, int id)
{
    for (const auto& object : net.Objects())
        if (object->GetID() == id)
            return object.get();
    return nullptr;
}

// One transition at each level: Transition.1 waits on an empty place (dead), Transition.3 takes
// the token Transition.2 keeps cycling on (so 2 fires on and on until 3 fires once), and
// Transition.4 cycles on a place nothing else touches (live).
std::unique_ptr<CPNPetriNet> LevelsNet()
{
    auto owned = std::make_unique<CPNPetriNet>();
    CPNPetriNet& net = *owned;
    net.AddPlace(10, 100, 100);
    net.AddPlace(20, 100, 200);
    net.AddPlace(30, 100, 300);
    for (int t = 1; t <= 4; ++t)
        net.AddTransition(t, 200, 60 + 60 * t);
    Find(net, 10)->AddArc(Find(net, 1));
    Find(net, 20)->AddArc(Find(net, 2));
    Find(net, 2)->AddArc(Find(net, 20));
    Find(net, 20)->AddArc(Find(net, 3));
    Find(net, 30)->AddArc(Find(net, 4));
    Find(net, 4)->AddArc(Find(net, 30));
    Find(net, 20)->SetTokens(1);
    Find(net, 30)->SetTokens(1);
    return owned;
}

} // namespace

TEST(NetPropertiesReportTest, PropertiesStatesAndTheLevelOfEachTransition)
{
    const auto owned = LevelsNet();
    const CPNPetriNet& net = *owned;
    const NetPropertiesReport report = DescribeNetCheck(net, CheckNet(net, 1));
    EXPECT_EQ(report.properties, (std::vector<NetPropertiesLine>{{u"Ohraničená", u"áno"},
                                                                 {u"Bezpečná", u"áno"},
                                                                 {u"Živá", u"nie"},
                                                                 {u"Neobsahuje DEADLOCK", u"áno"},
                                                                 {u"Reverzibilná", u"nie"},
                                                                 {u"Počet stavov", u"2"}}));
    std::map<std::u16string, char16_t> levels;
    for (const NetPropertiesLine& line : report.transitions)
        levels[line.name] = line.value.front();
    EXPECT_EQ(levels, (std::map<std::u16string, char16_t>{{u"Transition.1", u'0'},
                                                          {u"Transition.2", u'3'},
                                                          {u"Transition.3", u'1'},
                                                          {u"Transition.4", u'4'}}));
    EXPECT_TRUE(report.note.empty());
}

TEST(NetPropertiesReportTest, ALimitSaysTheResultIsIncomplete)
{
    const auto owned = LevelsNet();
    const CPNPetriNet& net = *owned;
    ExplorationOptions options;
    options.maxStates = 1;
    const NetPropertiesReport report = DescribeNetCheck(net, CheckNet(net, 1, options));
    EXPECT_EQ(report.properties.back().value.rfind(u"aspoň ", 0), 0u);
    EXPECT_EQ(report.note.rfind(u"Výsledok je neúplný: hľadanie zastavil limit počtu stavov", 0), 0u);
    for (const NetPropertiesLine& line : report.transitions)
        EXPECT_EQ(line.value, u"neurčený") << std::string(line.name.begin(), line.name.end());

    // The check that ran says what stopped it in its own words, once.
    const std::u16string cancelled = u"kontrolu zrušil používateľ";
    const std::u16string note = DescribeNetCheck(net, CheckNet(net, 1, options), cancelled).note;
    EXPECT_EQ(note.rfind(u"Výsledok je neúplný: " + cancelled + u".", 0), 0u) << ToUtf8(note);
    EXPECT_EQ(note.find(u"limit"), std::u16string::npos);
}

// On an unbounded net each level is what the coverability graph proves, exact or a range, and a
// property it leaves open says so.
TEST(NetPropertiesReportTest, UnboundedNetsGiveWhatIsProven)
{
    constexpr int u = -1; // no limit
    struct Row
    {
        const char* name;
        NetShape net;
        std::u16string live;
        std::u16string deadlockFree;
        std::u16string reversible;
        std::multiset<std::u16string> levels;
    };
    const std::u16string open = u"nezistené – graf pokrytia neohraničenej siete to nerozhodne";
    const std::u16string live = u"4 – živý, z každého dosiahnuteľného značkovania môže znova horieť";
    const Row rows[] = {
        {"a source transition", {{{0, u}}, 1, {{false, 0, 0}}}, u"áno", u"áno", open, {live}},
        {"a doubling with a drain",
         {{{1, u}}, 2, {{true, 0, 0}, {false, 0, 0, 2}, {true, 0, 1}}},
         u"nie",
         u"nie",
         u"nie",
         {u"3 – na niektorom behu horí donekonečna (stupne 2 a 3 tu splývajú)",
          u"1 až 3 – horí aspoň raz, ale nie je živý; či horí donekonečna, sa na neohraničenej sieti "
          u"nepodarilo určiť"}},
        {"a source, a doubling and a sink",
         {{{1, u}}, 3, {{true, 0, 0}, {false, 0, 0, 2}, {true, 0, 1}, {false, 0, 2}}},
         open,
         u"áno",
         open,
         {live,
          u"aspoň 3 – na niektorom behu horí donekonečna; či je živý, sa na neohraničenej sieti nepodarilo "
          u"určiť",
          u"aspoň 3 – na niektorom behu horí donekonečna; či je živý, sa na neohraničenej sieti nepodarilo "
          u"určiť"}},
        {"a source feeding a sink",
         {{{0, u}}, 2, {{false, 0, 0}, {true, 0, 1}}},
         open,
         u"áno",
         open,
         {live, u"aspoň 1 – horí aspoň raz; či aj donekonečna, sa na neohraničenej sieti nepodarilo určiť"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto net = BuildNet(row.net);
        const NetPropertiesReport report = DescribeNetCheck(*net, CheckNet(*net, 1));
        ASSERT_EQ(report.properties.size(), 6u);
        EXPECT_EQ(report.properties[0], (NetPropertiesLine{u"Ohraničená", u"nie"}));
        EXPECT_EQ(report.properties[2], (NetPropertiesLine{u"Živá", row.live}));
        EXPECT_EQ(report.properties[3], (NetPropertiesLine{u"Neobsahuje DEADLOCK", row.deadlockFree}));
        EXPECT_EQ(report.properties[4], (NetPropertiesLine{u"Reverzibilná", row.reversible}));
        std::multiset<std::u16string> levels;
        for (const NetPropertiesLine& line : report.transitions)
            levels.insert(line.value);
        EXPECT_EQ(levels, row.levels);
        EXPECT_TRUE(report.note.empty());
    }
}
