#include "model/durablefile.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DurableFileTest, AWriteReplacesTheFileWholeAndLeavesNothingElse)
{
    TempFolder folder;
    folder.Write("jan", "old");
    EXPECT_FALSE(WriteFileDurably(folder.Path() / "jan", Bytes("new content")));
    EXPECT_EQ(folder.Read("jan"), "new content");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"jan"});

    // A folder that is not there: the error says so and nothing is written.
    const std::error_code error = WriteFileDurably(folder.Path() / "missing" / "jan", Bytes("x"));
    EXPECT_TRUE(error);
    EXPECT_FALSE(IsDiskFull(error));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"jan"});
}

#ifndef _WIN32
TEST(DurableFileTest, AFileForItsOwnerIsSoWhateverTheUmask)
{
    TempFolder folder;
    const mode_t old = ::umask(0);
    EXPECT_FALSE(WriteFileDurably(folder.Path() / "userdb", Bytes("secret"), FileAccess::OwnerOnly));
    ::umask(old);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder.Path() / "userdb").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST(DurableFileTest, TheTemporaryFilesOfCutOffWritesAreFoundAndOnlyThey)
{
    const struct
    {
        std::string name;
        bool temporary;
    } rows[] = {
        {TemporaryFileFor("jan").filename().string(), true},
        {".userdb.part-0123456789abcdef", true},
        {"testdb.1234567890.part", true}, // what the whole-file writer left before
        {".jan.part-xyz", false},
        {".jan.part-0123456789ABCDEF", false},
        {"notes.part", false},
        {"report.v2.part", false},
        {"jan", false},
    };
    TempFolder folder;
    for (const auto& row : rows) {
        EXPECT_EQ(IsTemporaryFileName(row.name), row.temporary) << row.name;
        folder.Write(row.name, "x");
    }
    EXPECT_EQ(RemoveTemporaryFiles(folder.Path()), 3);
    for (const auto& row : rows)
        EXPECT_EQ(folder.Exists(row.name), !row.temporary) << row.name;
}

TEST(DurableFileTest, AFullDiskIsKnownByItsErrors)
{
    EXPECT_TRUE(IsDiskFull(std::make_error_code(std::errc::no_space_on_device)));
    EXPECT_FALSE(IsDiskFull(std::make_error_code(std::errc::permission_denied)));
    EXPECT_FALSE(IsDiskFull(std::error_code()));
}

} // namespace
