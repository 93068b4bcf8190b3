#include "text/TextFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

struct DoubleCase {
    const char* name;
    double input;
    std::string expected;
};

RegionalFormat English()
{
    RegionalFormat format;
    format.decimalSeparator = '.';
    format.shortDatePattern = "M/d/yyyy";
    format.timeSeparator = '.';
    return format;
}

}  // namespace

TEST(TextFormatsTest, TimeOfDayDropsWholeDaysAndTruncatesMinutes)
{
    const std::vector<DoubleCase> cases = {
        {"midnight", 0.0, "00:00"},
        {"negative zero", -0.0, "00:00"},
        {"half past eight", 8.5 / 24, "08:30"},
        {"whole days dropped", 1.25, "06:00"},
        {"negative takes the magnitude", -0.75, "18:00"},
        {"negative with whole days", -2.25, "06:00"},
        {"seconds never round the minute up", (10 * 60 + 59 + 59.0 / 60) / 1440, "10:59"},
        // 23:59:59.9996 rounds to the next whole millisecond, which is midnight.
        {"last sub-millisecond wraps", 1.0 - 0.4 / 86'400'000, "00:00"},
        // Just below 08:30 by a floating-point hair: the millisecond rounding saves it.
        {"millisecond rounding", 8.5 / 24 - 1e-12, "08:30"},
        {"huge value keeps a time of day", 1e300, "00:00"},
        {"largest double", std::numeric_limits<double>::max(), "00:00"},
        {"positive infinity", kInf, "00:00"},
        {"negative infinity", -kInf, "00:00"},
        {"not a number", kNaN, "00:00"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatTimeOfDay(row.input, RegionalFormat::German()), row.expected);
    }
    EXPECT_EQ(FormatTimeOfDay(0.5, English()), "12.00");
}

TEST(TextFormatsTest, HoursMinutesRoundsMinutesAndCarries)
{
    const std::vector<DoubleCase> cases = {
        {"half hour", 7.5, "7:30"},
        {"quarter", 0.25, "0:15"},
        {"negative", -1.5, "-1:30"},
        {"negative below one hour", -0.5, "-0:30"},
        {"minutes round up to a full hour", 7.9999, "8:00"},
        {"zero", 0.0, "0:00"},
        {"negative zero has no sign", -0.0, "0:00"},
        // 0.5 minute is a tie and goes to the even 0; 1.5 minutes goes to 2.
        {"tie to even down", 0.5 / 60, "0:00"},
        {"tie to even up", 1.5 / 60, "0:02"},
        {"large hours", 123456.25, "123456:15"},
        {"huge value prints all its digits", 1e20, "100000000000000000000:00"},
        {"positive infinity", kInf, "INF"},
        {"negative infinity", -kInf, "-INF"},
        {"not a number", kNaN, "NAN"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatHoursMinutes(row.input), row.expected);
    }
    const std::string largest = FormatHoursMinutes(-std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 1u + 309u + 3u);
    EXPECT_EQ(largest.substr(0, 4), "-179");
}

TEST(TextFormatsTest, PadTwoFillsShortTexts)
{
    EXPECT_EQ(PadTwo(""), "00");
    EXPECT_EQ(PadTwo("5"), "05");
    EXPECT_EQ(PadTwo("45"), "45");
    EXPECT_EQ(PadTwo("123"), "123");
}

TEST(TextFormatsTest, TwoDecimalsUseTheLocaleSeparatorWithoutGrouping)
{
    const std::vector<DoubleCase> cases = {
        {"plain", 17.5, "17,50"},
        {"no thousands separator", 1234567.891, "1234567,89"},
        {"negative", -3.14159, "-3,14"},
        // 0.125 and 0.375 are exact in binary: real ties, which go to even.
        {"exact tie down to even", 0.125, "0,12"},
        {"exact tie up to even", 0.375, "0,38"},
        {"negative zero", -0.0, "0,00"},
        {"tiny negative rounds to an unsigned zero", -0.001, "0,00"},
        {"huge", 1e20, "100000000000000000000,00"},
        {"positive infinity", kInf, "INF"},
        {"not a number", kNaN, "NAN"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatTwoDecimals(row.input, RegionalFormat::German()), row.expected);
    }
    EXPECT_EQ(FormatTwoDecimals(2.5, English()), "2.50");
}

// The short way for common amounts must give what printf gives for the exact
// binary value: ties to even, the same digits up to and past 2^50.
TEST(TextFormatsTest, TwoDecimalsAgreeWithPrintf)
{
    std::vector<double> values = {0.005,        0.015,
                                  0.025,        2.675,
                                  1.005,        0x1p-10,
                                  0x1p-11,      0.0049999999999999,
                                  0x1p50,       std::nextafter(0x1p50, 0.0),
                                  0x1p50 + 1,   1125899906842623.875,
                                  123456789.125};
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        const auto cents = static_cast<std::int64_t>(random() % 100'000'000) - 50'000'000;
        values.push_back(static_cast<double>(cents) / 100);  // typed amounts
        values.push_back(static_cast<double>(cents) / 8);    // exact ties
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 110));
    }
    for (const double value : values) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.2f", value);
        std::string text = expected;
        std::replace(text.begin(), text.end(), '.', ',');
        if (text == "-0,00")
            text = "0,00";
        ASSERT_EQ(FormatTwoDecimals(value, RegionalFormat::German()), text) << value;
    }
}

TEST(TextFormatsTest, GeneralNumberIsShortestAtFifteenDigits)
{
    const std::vector<DoubleCase> cases = {
        {"half", 17.5, "17,5"},
        {"whole", 3.0, "3"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"negative", -2.25, "-2,25"},
        // 0.1 + 0.2 is 0.30000000000000004: fifteen digits hide the noise.
        {"binary noise dropped", 0.1 + 0.2, "0,3"},
        {"fifteen digits kept", 123456789.012345, "123456789,012345"},
        {"small", 0.0001, "0,0001"},
        {"large", 1e20, "1e+20"},
        {"negative infinity", -kInf, "-INF"},
        {"not a number", kNaN, "NAN"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatGeneral(row.input, RegionalFormat::German()), row.expected);
    }
    EXPECT_EQ(FormatGeneral(17.5, English()), "17.5");
}

TEST(TextFormatsTest, ShortDateFollowsThePattern)
{
    struct Case {
        const char* name;
        std::string pattern;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"german", "dd.MM.yyyy", "05.03.2025"},
        {"unpadded", "d.M.yy", "5.3.25"},
        {"us", "M/d/yyyy", "3/5/2025"},
        {"iso", "yyyy-MM-dd", "2025-03-05"},
        {"single y is the year without century", "d.M.y", "5.3.25"},
        {"quoted literal", "dd'd'MM", "05d03"},
        {"doubled quote", "dd''MM", "05'03"},
        {"unclosed quote runs to the end", "dd 'dd", "05 dd"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RegionalFormat format;
        format.shortDatePattern = row.pattern;
        EXPECT_EQ(FormatShortDate(2025, 3, 5, format), row.expected);
    }
    EXPECT_EQ(FormatShortDate(2007, 12, 24, RegionalFormat::German()), "24.12.2007");
    RegionalFormat twoDigits;
    twoDigits.shortDatePattern = "dd.MM.yy";
    EXPECT_EQ(FormatShortDate(2007, 1, 1, twoDigits), "01.01.07");
}

// Any bit pattern is a double the page may meet in a damaged file.
TEST(TextFormatsTest, AnyDoubleGivesAWellFormedText)
{
    std::mt19937_64 random(20241217);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        const std::string time = FormatTimeOfDay(value, RegionalFormat::German());
        ASSERT_EQ(time.size(), 5u) << value;
        ASSERT_EQ(time[2], ':') << value;
        ASSERT_LE(std::stoi(time.substr(0, 2)), 23) << value;
        ASSERT_LE(std::stoi(time.substr(3, 2)), 59) << value;
        ASSERT_FALSE(FormatHoursMinutes(value).empty());
        ASSERT_FALSE(FormatTwoDecimals(value, RegionalFormat::German()).empty());
        ASSERT_FALSE(FormatGeneral(value, RegionalFormat::German()).empty());
    }
}
