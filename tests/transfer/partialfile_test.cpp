#include "transfer/partialfile.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PartialFileTest, CommitReplacesDiscardKeeps)
{
    TempFolder folder;
    folder.Write("t", "old");
    {
        PartialFile file(folder.Path() / "t");
        ASSERT_TRUE(file.IsOpen());
        file.Stream() << "new";
        EXPECT_EQ(folder.Read("t"), "old") << "readers see the old file until the commit";
        EXPECT_TRUE(file.Commit());
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(folder.Read("t"), "new");
    {
        PartialFile file(folder.Path() / "t");
        file.Stream() << "abandoned";
    }
    EXPECT_EQ(folder.Read("t"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    std::filesystem::create_directory(folder.Path() / "dir");
    PartialFile ontoFolder(folder.Path() / "dir");
    ontoFolder.Stream() << "x";
    EXPECT_FALSE(ontoFolder.Commit());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir"));

    PartialFile nowhere(folder.Path() / "no" / "such" / "folder");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.Commit());
}

} // namespace
