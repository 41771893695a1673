#include "analysis/matrix.h"

#include "analysis/netbuilder.h"
#include "model/prompt.h"

#include <gtest/gtest.h>

namespace {

CMatrix Make(std::vector<std::vector<int>> rows)
{
    CMatrix m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m.Set(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    return m;
}

TEST(MatrixTest, SetOutsideChangesNothing)
{
    CMatrix m(2, 2);
    EXPECT_FALSE(m.Set(2, 0, 5));
    EXPECT_FALSE(m.Set(0, 2, 5));
    EXPECT_FALSE(m.Set(-1, 0, 5));
    EXPECT_EQ(m, CMatrix(2, 2));
}

TEST(MatrixTest, EyeNeedsASquareMatrix)
{
    ScriptedPrompt prompt;
    CMatrix wide(2, 3);
    EXPECT_FALSE(wide.Eye(&prompt));
    ASSERT_EQ(prompt.told.size(), 1u);
    EXPECT_EQ(prompt.told[0], u"Can not make Eye matrix. Rows and cols are different.");
    EXPECT_EQ(wide, CMatrix(2, 3));

    CMatrix square = Make({{5, 5}, {5, 5}});
    EXPECT_TRUE(square.Eye(&prompt));
    EXPECT_EQ(square, Make({{1, 0}, {0, 1}}));
}

TEST(MatrixTest, RowAndColumnOperations)
{
    CMatrix m = Make({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(m.GetRow(1), Make({{4, 5, 6}}));
    EXPECT_EQ(m.GetCol(2), Make({{3}, {6}}));
    EXPECT_EQ(m.Transpose(), Make({{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(m.ToString(), "1 2 3\r\n4 5 6");
    EXPECT_EQ(CMatrix().ToString(), "");

    CMatrix stacked = m;
    EXPECT_TRUE(stacked.AppendRows(Make({{7, 8, 9, 10}})));
    EXPECT_EQ(stacked, Make({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 10}}));
    CMatrix side = m;
    EXPECT_TRUE(side.AppendCols(Make({{7}, {8}, {9}})));
    EXPECT_EQ(side, Make({{1, 2, 3, 7}, {4, 5, 6, 8}, {0, 0, 0, 9}}));

    EXPECT_FALSE(m.RemoveRow(2));
    EXPECT_TRUE(m.RemoveRow(0));
    EXPECT_EQ(m, Make({{4, 5, 6}}));
}

TEST(MatrixTest, Arithmetic)
{
    const CMatrix a = Make({{1, 2}, {3, 4}});
    EXPECT_EQ(a + 1, Make({{2, 3}, {4, 5}}));
    EXPECT_EQ(a * 2, Make({{2, 4}, {6, 8}}));
    EXPECT_EQ(a + a, Make({{2, 4}, {6, 8}}));
    EXPECT_EQ(a * Make({{1}, {1}}), Make({{3}, {7}}));
    EXPECT_FALSE(a == Make({{1, 2}}));
}

TEST(MatrixTest, ComparisonsAgainstAScalar)
{
    struct Row
    {
        std::vector<int> values;
        int x;
        bool less, lessEqual, greater, greaterEqual;
    };
    const Row rows[] = {
        {{1, 2}, 2, true, true, false, false},   {{2, 2}, 2, false, true, false, true},
        {{1, 3}, 2, false, false, false, false}, {{3, 2}, 2, false, false, true, true},
        {{3, 4}, 2, false, false, true, true},
    };
    for (const Row& row : rows) {
        const CMatrix m = Make({row.values});
        SCOPED_TRACE(m.ToString() + " vs " + std::to_string(row.x));
        EXPECT_EQ(m < row.x, row.less);
        EXPECT_EQ(m <= row.x, row.lessEqual);
        EXPECT_EQ(m > row.x, row.greater);
        EXPECT_EQ(m >= row.x, row.greaterEqual);
    }
}

TEST(MatrixTest, ComparisonsBetweenMatrices)
{
    const CMatrix a = Make({{1, 2}});
    EXPECT_TRUE(a < Make({{1, 3}}));
    EXPECT_FALSE(a < Make({{1, 2}}));
    EXPECT_TRUE(a <= Make({{1, 2}}));
    EXPECT_TRUE(Make({{2, 2}}) > a);
    EXPECT_TRUE(a >= a);
    EXPECT_FALSE(a <= Make({{1, 2, 3}}));
    EXPECT_FALSE(a >= Make({{1}, {2}}));
}

TEST(IncidenceMatrixTest, NetsGiveTheirMatrices)
{
    struct Case
    {
        const char* name;
        NetShape net;
        std::vector<std::vector<int>> incidence;
    };
    const Case cases[] = {
        {"place to transition to place, weights 2 and 3",
         {{{}, {}}, 1, {{true, 0, 0, 2}, {false, 1, 0, 3}}},
         {{-2}, {3}}},
        {"self-loop with equal weights", {{{}}, 1, {{true, 0, 0, 2}, {false, 0, 0, 2}}}, {{0}}},
        {"self-loop taking 1 and giving 2", {{{}}, 1, {{true, 0, 0, 1}, {false, 0, 0, 2}}}, {{1}}},
        {"chains through bend points take the first link's weight",
         {{{}, {}}, 1, {{true, 0, 0, 4, 2}, {false, 1, 0, 5, 3}}},
         {{-4}, {5}}},
        {"two arcs out of a transition into one place add up",
         {{{}}, 1, {{false, 0, 0, 2}, {false, 0, 0, 3}}},
         {{5}}},
        {"of two arcs from a place into one transition the older counts",
         {{{}}, 1, {{true, 0, 0, 2}, {true, 0, 0, 3}}},
         {{-2}}},
        {"no transitions", {{{}, {}}, 0, {}}, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto net = BuildNet(c.net);
        const CMatrix incidence = BuildIncidenceMatrix(*net);
        ASSERT_EQ(incidence.GetRows(), static_cast<int>(c.incidence.size()));
        for (std::size_t i = 0; i < c.incidence.size(); ++i) {
            ASSERT_EQ(incidence.GetCols(), static_cast<int>(c.incidence[i].size()));
            for (std::size_t k = 0; k < c.incidence[i].size(); ++k)
                EXPECT_EQ(incidence.Get(static_cast<int>(i), static_cast<int>(k)), c.incidence[i][k]);
        }
    }
}

TEST(IncidenceMatrixTest, ChainsThatReachNoTransitionAreIgnored)
{
    CPNPetriNet net;
    net.AddTransition(1, 0, 0);
    net.AddPlace(2, 0, 0);
    net.AddPlace(3, 0, 0);
    net.AddBendPoint(4, 0, 0, false);
    net.AddBendPoint(5, 0, 0, false);
    net.FindByID(2);
    CPNObject* p2 = net.GetCurrent();
    net.FindByID(3);
    CPNObject* p3 = net.GetCurrent();
    net.FindByID(4);
    CPNObject* b4 = net.GetCurrent();
    net.FindByID(5);
    CPNObject* b5 = net.GetCurrent();
    // Place 2 through a bend point back to place 3; place 3 into a bend point without links;
    // bend point 5 links to itself, a chain that goes round for ever.
    p2->AddArc(b4);
    b4->AddArc(p3);
    p3->AddArc(b5);
    b5->AddArc(b5);
    const CMatrix incidence = BuildIncidenceMatrix(net);
    EXPECT_EQ(incidence, CMatrix(2, 1));
}

// A bend point with two outgoing links continues along its newest one.
TEST(IncidenceMatrixTest, ABendPointWithTwoLinksIsFollowedAlongItsNewest)
{
    CPNPetriNet net;
    net.AddTransition(1, 0, 0);
    net.AddTransition(2, 0, 0);
    net.AddPlace(3, 0, 0);
    net.AddBendPoint(4, 0, 0, false);
    CPNObject* objects[5] = {};
    for (int id = 1; id <= 4; ++id) {
        net.FindByID(id);
        objects[id] = net.GetCurrent();
    }
    objects[3]->AddArc(objects[4]);
    objects[4]->AddArc(objects[1]); // older
    objects[4]->AddArc(objects[2]); // newer
    // Transition 2 is the newer of the two, column 0.
    const CMatrix incidence = BuildIncidenceMatrix(net);
    ASSERT_EQ(incidence.GetCols(), 2);
    EXPECT_EQ(incidence.Get(0, 0), -1);
    EXPECT_EQ(incidence.Get(0, 1), 0);
}

TEST(IncidenceMatrixTest, VectorsAndSimulationMatrix)
{
    NetShape shape{{{1, 5}, {0, 7}}, 1, {{true, 0, 0, 1}, {false, 1, 0, 1}}};
    const auto net = BuildNet(shape);
    CMatrix marking;
    CMatrix capacity;
    BuildMarkingVector(*net, marking);
    BuildCapacityVector(*net, capacity);
    EXPECT_EQ(marking, Make({{1, 0}}));
    EXPECT_EQ(capacity, Make({{5, 7}}));

    const std::optional<CMatrix> simulation = BuildSimulationMatrix(*net);
    ASSERT_TRUE(simulation);
    // Transition 1 was added first; places 3 (row 0) and 2 (row 1) after it.
    EXPECT_EQ(*simulation, Make({{0, 1}, {3, -1}, {2, 1}}));
    EXPECT_FALSE(BuildSimulationMatrix(CPNPetriNet()));
}

} // namespace
