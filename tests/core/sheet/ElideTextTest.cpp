#include "sheet/ElideText.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The recording canvas draws every code point 6 pixels wide.
struct ElideRow {
    const char* name;
    std::string text;
    int maxWidth;
    std::string start;  // ElideText
    std::string end;    // ElideTextStart
};

TEST(ElideTextTest, CutsBetweenCodePointsAndMarksTheCut)
{
    const std::vector<ElideRow> rows = {
        // Fits exactly: nothing is cut.
        {"fits", "abcd", 24, "abcd", "abcd"},
        // One pixel short: three letters and the ellipsis take 24 pixels.
        {"one pixel short", "abcde", 29, "abc\xE2\x80\xA6",
         "\xE2\x80\xA6"
         "cde"},
        // Umlauts are two bytes in UTF-8 and never split.
        {"multi-byte letters", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", 18, "\xC3\xA4\xC3\xB6\xE2\x80\xA6",
         "\xE2\x80\xA6\xC3\xBC\xC3\x9F"},
        // Only the ellipsis fits.
        {"only the mark", "abc", 6, "\xE2\x80\xA6", "\xE2\x80\xA6"},
        // Not even the ellipsis fits.
        {"nothing fits", "abc", 5, "", ""},
        {"empty text", "", 0, "", ""},
    };
    RecordingCanvas canvas;
    for (const ElideRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ElideText(canvas, row.text, row.maxWidth), row.start);
        EXPECT_EQ(ElideTextStart(canvas, row.text, row.maxWidth), row.end);
        EXPECT_LE(canvas.TextWidth(ElideText(canvas, row.text, row.maxWidth)), std::max(row.maxWidth, 0));
    }
}

}  // namespace
