#include "model/textcodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, CodePage1250BothWays)
{
    const std::string bytes = "\x8A\x8D\x8E\x9A\x9D\x9E\xC8\xE8\xEC\xF8\xE1\xED\xBC\xBE";
    const std::u16string text = u"ŠŤŽšťžČčěřáíĽľ";
    EXPECT_EQ(FromCodePage1250(bytes), text);
    EXPECT_EQ(ToCodePage1250(text), bytes);
    EXPECT_EQ(ToCodePage1250(u"a€—☃"), "a\x80\x97?");
    EXPECT_EQ(FromCodePage1250("\x81"), u"\u0081");
}

TEST(TextCodec, Utf8BothWaysWithBrokenInputReplaced)
{
    const std::u16string text = u"Dokonči PN 😀";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD");
}
