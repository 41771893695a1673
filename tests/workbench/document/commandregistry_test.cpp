#include "workbench/document/commandregistry.h"

#include <gtest/gtest.h>

TEST(CommandRegistryTest, RunsOnlyKnownEnabledCommandsAndReportsTheirState)
{
    CommandRegistry registry;
    int runs = 0;
    bool enabled = false;
    registry.Register(
        1, [&] { ++runs; },
        [&] {
            return CommandState{enabled, true, u"&Späť: x"};
        });
    registry.Register(2, [&] { runs += 10; });

    EXPECT_FALSE(registry.Execute(1));
    EXPECT_EQ(runs, 0);
    enabled = true;
    EXPECT_TRUE(registry.Execute(1));
    EXPECT_EQ(registry.StateOf(1).text, u"&Späť: x");
    EXPECT_TRUE(registry.StateOf(1).checked);
    // Without a state function a command is always enabled.
    EXPECT_TRUE(registry.Execute(2));
    EXPECT_EQ(runs, 11);

    EXPECT_FALSE(registry.Has(3));
    EXPECT_FALSE(registry.Execute(3));
    EXPECT_FALSE(registry.StateOf(3).enabled);
}
