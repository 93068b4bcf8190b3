#include "text/Win1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Win1252Test, BytesMapBothWays)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::u16string utf16;
        std::string utf8;
    };
    const std::vector<Row> rows = {
        {"ascii", "Urlaub 08:30", u"Urlaub 08:30", "Urlaub 08:30"},
        {"umlauts are Latin-1", "\xC4\xD6\xDC\xE4\xF6\xFC\xDF", u"ÄÖÜäöüß", "ÄÖÜäöüß"},
        {"euro sign sits at 0x80", "\x80", u"\u20AC", "\u20AC"},
        {"typographic quotes and dashes", "\x84\x93\x96\x97", u"\u201E\u201C\u2013\u2014", "\u201E\u201C\u2013\u2014"},
        {"the five undefined bytes keep their C1 control", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D",
         "\u0081\u008D\u008F\u0090\u009D"},
        {"last byte", "\xFF", u"\u00FF", "\u00FF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Win1252ToUtf16(row.bytes), row.utf16);
        EXPECT_EQ(Win1252ToUtf8(row.bytes), row.utf8);
        EXPECT_EQ(Utf16ToWin1252(row.utf16), row.bytes);
        EXPECT_EQ(Utf8ToWin1252(row.utf8), row.bytes);
    }
}

TEST(Win1252Test, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf16ToWin1252(Win1252ToUtf16(all)), all);
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(Win1252Test, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    struct Row {
        const char* name;
        std::u16string utf16;
        std::string bytes;
    };
    const std::vector<Row> rows = {
        {"a C1 control that 1252 replaces", u"a\u0080b", "a?b"},
        {"a CJK character", u"\u6642", "?"},
        {"a pair of surrogates is one character", u"x\U0001F600y", "x?y"},
        {"a lone high surrogate", u"x\xD800y", "x?y"},
        {"a lone low surrogate", u"\xDC00", "?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf16ToWin1252(row.utf16), row.bytes);
        EXPECT_EQ(Utf8ToWin1252(Utf16ToUtf8(row.utf16)), row.bytes);
    }
}

TEST(Win1252Test, BrokenUtf8BecomesReplacementCharacters)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Row> rows = {
        {"four-byte sequence", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"cut after the lead byte", "ab\xE2\x82", u"ab\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToUtf16(row.utf8), row.utf16);
    }
    EXPECT_EQ(Utf16ToUtf8(u"x\xDBFF"), "x\uFFFD");
}
