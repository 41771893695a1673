#include "workbench/pages/netpropertiesreport.h"

#include "model/petrinet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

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
}
