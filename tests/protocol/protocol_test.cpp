#include "protocol/protocol.h"

#include "model/textcodec.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseCommandLineTest, SlotsAndValidity)
{
    struct Row
    {
        std::string line;
        bool valid;
        std::u16string command, user, password, fileName;
    };
    const Row rows[] = {
        {"auth jan pw\r\n", true, u"AUTH", u"jan", u"pw", u""},
        {"File x.txt", true, u"FILE", u"", u"", u"x.txt"},
        {"  save  y \r\n", true, u"SAVE", u"", u"y", u""}, // two blanks: an empty user
        {"quit", true, u"QUIT", u"", u"", u""},
        {"\t QuIt \r\n", true, u"QUIT", u"", u"", u""},
        {"quit now", false, u"QUIT", u"", u"", u"now"},
        {"auth", false, u"", u"", u"", u""},
        {"", false, u"", u"", u"", u""},
        {"file a b c", false, u"", u"", u"", u""},
        {"hello world", false, u"HELLO", u"", u"", u"world"},
        {std::string("auth a b\0junk junk", 18), true, u"AUTH", u"a", u"b", u""},
    };
    for (const Row& row : rows) {
        CommandSlots slots;
        EXPECT_EQ(ParseCommandLine(row.line, slots), row.valid) << row.line;
        EXPECT_EQ(slots.command, row.command) << row.line;
        EXPECT_EQ(slots.user, row.user) << row.line;
        EXPECT_EQ(slots.password, row.password) << row.line;
        EXPECT_EQ(slots.fileName, row.fileName) << row.line;
    }
}

TEST(ReplyTest, LinesReadBackAsTheirReply)
{
    // Every reply a client reads back is the one the service sent, also where one text begins
    // another ("!Wrong user / pass!!!" and "!Wrong user / pass.").
    for (const Reply reply :
         {Reply::Ready, Reply::WrongLogin, Reply::NotLoggedIn, Reply::Sent, Reply::Busy, Reply::HandedIn,
          Reply::AlreadyHandedIn, Reply::DiskFull, Reply::PointsOutOfRange}) {
        const std::string line = ReplyLine(reply, u"3 z 4.");
        EXPECT_TRUE(line.ends_with("\r\n"));
        EXPECT_EQ(ClassifyReply(line), reply) << line;
        EXPECT_EQ(IsSuccessLine(line), ReplyText(reply).front() == u'#');
    }
    EXPECT_EQ(ReplyLine(Reply::Ready), "#Server Ready.\r\n");
    EXPECT_EQ(ReplyLine(Reply::PointsOutOfRange, u"7 musia byť od -1 do 5."),
              ToCodePage1250(u"!Body otázky 7 musia byť od -1 do 5.\r\n"));
    EXPECT_EQ(ClassifyReply("!Something new\r\n"), std::nullopt);
    EXPECT_EQ(ReplyWords(ToCodePage1250(u"!Test už bol odovzdaný.\r\n")), u"Test už bol odovzdaný.");
}

TEST(CommandTest, ClientLinesParseBackIntoTheSlots)
{
    CommandSlots slots;
    ASSERT_TRUE(ParseCommandLine(AuthLine(u"jano", u"heslo"), slots));
    EXPECT_EQ(slots.command, kAuth);
    EXPECT_EQ(slots.user, u"jano");
    EXPECT_EQ(slots.password, u"heslo");
    ASSERT_TRUE(ParseCommandLine(SaveLine(u"jano"), slots));
    EXPECT_EQ(slots.command, kSave);
    EXPECT_EQ(slots.fileName, u"jano");
    ASSERT_TRUE(ParseCommandLine(FileLine(u"quesdb"), slots));
    EXPECT_EQ(slots.command, kFile);
}
