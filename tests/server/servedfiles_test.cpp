#include "server/servedfiles.h"

#include <gtest/gtest.h>

namespace {

TEST(ServedFilesTest, PlainAndProtectedNames)
{
    struct Row
    {
        std::u16string name;
        bool plain;
        bool isProtected;
    };
    const Row rows[] = {
        {u"jan", true, false},
        {u"Ján.Novák", true, false},
        {u"", false, false},
        {u".", false, false},
        {u"..", false, false},
        {u"../userdb", false, false},
        {u"a\\b", false, false},
        {u"c:x", false, false},
        {u"/etc/passwd", false, false},
        {u".brellis.lock", false, false},
        {u".Brellis.LOCK", false, false},
        {std::u16string(u"userdb\0x", 8), false, false},
        {u"userdb", true, true},
        {u"quesdb", true, true},
        {u"testdb", true, true},
        {u"testdb_bla", true, true},
        {u"UserDB", true, true},
        {u"testdb. . ", true, true},
        {u"testdb_blah", true, false},
        {u"userdb2", true, false},
        {u"...", true, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsPlainFileName(row.name), row.plain) << std::string(row.name.begin(), row.name.end());
        EXPECT_EQ(IsProtectedName(row.name), row.isProtected)
            << std::string(row.name.begin(), row.name.end());
    }
}

TEST(ServedFilesTest, UsableLogins)
{
    EXPECT_TRUE(IsUsableLogin(u"jan"));
    for (const std::u16string_view login :
         {u"", u"two words", u"userdb", u"TestDB.", u"../x", u"a\tb", u"gradebook", u"Gradebook-Journal"})
        EXPECT_FALSE(IsUsableLogin(login)) << std::string(login.begin(), login.end());
}

TEST(ServedFilesTest, TheGradebookIsNeverServed)
{
    for (const std::u16string_view name : {u"gradebook", u"GRADEBOOK", u"gradebook. ", u"gradebook-journal",
                                           u"gradebook-wal", u"gradebook-shm"})
        EXPECT_TRUE(IsNeverServedName(name)) << std::string(name.begin(), name.end());
    for (const std::u16string_view name : {u"gradebooks", u"userdb", u"jan"})
        EXPECT_FALSE(IsNeverServedName(name)) << std::string(name.begin(), name.end());
}

} // namespace
