#include "workbench/document/recentfiles.h"

#include <gtest/gtest.h>

using Paths = std::vector<std::string>;

TEST(RecentFilesTest, NewestFirstEachOnceAndAtMostEight)
{
    RecentFiles recent;
    for (const char* path : {"/a", "/b", "/a", "/c"})
        recent.Add(path);
    EXPECT_EQ(recent.Paths(), (Paths{"/c", "/a", "/b"}));

    for (int i = 0; i < 10; ++i)
        recent.Add("/" + std::to_string(i));
    EXPECT_EQ(recent.Paths(), (Paths{"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}));

    EXPECT_TRUE(recent.Remove("/5"));
    EXPECT_FALSE(recent.Remove("/5"));
    EXPECT_EQ(recent.Paths().size(), 7u);
    EXPECT_EQ(recent.Paths()[4], "/4");
}

// What the settings hold may come from an older workbench or a hand-edited file.
TEST(RecentFilesTest, AStoredListIsTakenAsTheNewestEightWithoutBlanksOrRepeats)
{
    const struct
    {
        Paths stored;
        Paths kept;
    } rows[] = {
        {{}, {}},
        {{"/a", "", "/b", "/a"}, {"/a", "/b"}},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"},
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
    };
    for (const auto& row : rows) {
        RecentFiles recent;
        recent.Add("/old");
        recent.Assign(row.stored);
        EXPECT_EQ(recent.Paths(), row.kept);
    }
}
