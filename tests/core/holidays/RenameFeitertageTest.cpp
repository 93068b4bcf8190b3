/*
 * Tests RenameFeitertage, which appends the dates of each ticked entry for the given year in
 * parentheses to that entry's current text. The dates are formatted by the short date pattern of a
 * RegionalFormat and joined by a slash when an entry has two of them. An unticked entry keeps its
 * text unchanged. A further test checks that kHolidayList stores names with non-ASCII letters as
 * UTF-8 bytes. Renamed fixes the plain texts and the German format, so its callers differ only by
 * year and ticks.
 */
#include "holidays/RenameFeitertage.h"

#include "holidays/HolidayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// RenameFeitertage with the plain names, the default ticks and German formats.
std::array<std::string, kHolidayCount> Renamed(int year, std::array<bool, kHolidayCount> ticks)
{
    return RenameFeitertage(DefaultHolidayTexts(), ticks, year, RegionalFormat::German());
}

}  // namespace

// The escapes pin the bytes, whatever the encoding of this file.
TEST(HolidayListTest, NamesAreUtf8)
{
    // Each escaped name must equal the name of some list entry byte for byte; the failure message
    // prints any name that found no match.
    for (const std::string_view name : {"Heilige drei K\xC3\xB6nige", "Bu\xC3\x9F- u. Bettag",
                                        "Staatsfeiertag \xC3\x96sterreich", "Mari\xC3\xA4 Empf\xC3\xA4ngnis"})
        EXPECT_TRUE(std::any_of(kHolidayList.begin(), kHolidayList.end(), [name](const HolidayEntry& entry) {
            return entry.name == name;
        })) << name;
}

TEST(RenameFeitertageTest, DefaultTicksIn2025)
{
    // Dates worked out by hand from Easter Sunday 20 April 2025 and the first
    // Advent Sunday 30 November 2025.
    const std::array<std::string, kHolidayCount> expected = {
        "Neujahr (01.01.2025)",
        "Heilige drei K\xC3\xB6nige (06.01.2025)",
        "Valentinstag (14.02.2025)",
        "Aschermittwoch (05.03.2025)",
        "Karfreitag (18.04.2025)",
        "Karsamstag (19.04.2025)",
        "Ostersonntag (20.04.2025)",
        "Ostermontag (21.04.2025)",
        "Maifeiertag (01.05.2025)",
        "Muttertag (11.05.2025)",
        "Christi Himmelfahrt (29.05.2025)",
        "Pfingstsonntag (08.06.2025)",
        "Pfingstmontag (09.06.2025)",
        "Fronleichnam (19.06.2025)",
        "Maria Himmelfahrt (15.08.2025)",
        "Tag der Deutschen Einheit (03.10.2025)",
        "Reformationstag (31.10.2025)",
        "Allerheiligen (01.11.2025)",
        "Allerseelen (02.11.2025)",
        "Bu\xC3\x9F- u. Bettag (19.11.2025)",
        "Totensonntag (23.11.2025)",
        "Nikolaus (06.12.2025)",
        "Advent (30.11.2025)",
        "Heilig Abend (24.12.2025)",
        "Weihnachten (25.12.2025/26.12.2025)",
        "Fasching (04.03.2025)",
        "Silvester (31.12.2025)",
        // The Austrian days are unticked by default and keep their names.
        "Staatsfeiertag \xC3\x96sterreich",
        "Nationalfeiertag \xC3\x96sterreich",
        "Mari\xC3\xA4 Empf\xC3\xA4ngnis",
    };
    // Dates follow from Easter: Karfreitag is Easter minus 2, 18.04., Pfingstsonntag plus 49,
    // 08.06., and Fronleichnam plus 60, 19.06. The Advent entry shows only its first Sunday, while
    // Weihnachten shows both of its days.
    const auto renamed = Renamed(2025, DefaultHolidayTicks());
    // Comparing position by position names the first wrong entry in the failure message.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(renamed[i], expected[i]) << "position " << i;
}

TEST(RenameFeitertageTest, AdventOf2022AndTheLocaleFormat)
{
    constexpr std::size_t kNeujahr = HolidayPosition("Neujahr");
    constexpr std::size_t kMariaeEmpfaengnis = HolidayPosition("Mari\xC3\xA4 Empf\xC3\xA4ngnis");
    auto ticks = DefaultHolidayTicks();
    ticks[kNeujahr] = false;
    // Clearing Neujahr and ticking an entry that is off by default checks both directions in one
    // call.
    ticks[kMariaeEmpfaengnis] = true;
    RegionalFormat us;
    // M and d are not zero-padded, so 8 December prints as 12/8/2022; the slash joining
    // Weihnachten's two dates then runs on with the slashes inside each date.
    us.shortDatePattern = "M/d/yyyy";
    const auto renamed = RenameFeitertage(DefaultHolidayTexts(), ticks, 2022, us);
    EXPECT_EQ(renamed[kNeujahr], "Neujahr");  // restored as unticked: no date
    EXPECT_EQ(renamed[HolidayPosition("Totensonntag")], "Totensonntag (11/20/2022)");
    EXPECT_EQ(renamed[HolidayPosition("Advent")], "Advent (11/27/2022)");
    EXPECT_EQ(renamed[HolidayPosition("Weihnachten")], "Weihnachten (12/25/2022/12/26/2022)");
    EXPECT_EQ(renamed[kMariaeEmpfaengnis], "Mari\xC3\xA4 Empf\xC3\xA4ngnis (12/8/2022)");
}

TEST(RenameFeitertageTest, AppendsToTheCurrentText)
{
    auto texts = DefaultHolidayTexts();
    constexpr std::size_t kOstersonntag = HolidayPosition("Ostersonntag");
    // A custom text replaces the plain name and only Ostersonntag is ticked, which shows that the
    // date is appended to whatever text is current.
    texts[kOstersonntag] = "Ostern";
    std::array<bool, kHolidayCount> ticks{};
    ticks[kOstersonntag] = true;
    const auto renamed = RenameFeitertage(texts, ticks, 2024, RegionalFormat::German());
    EXPECT_EQ(renamed[kOstersonntag], "Ostern (31.03.2024)");
    // Every unticked entry must come back equal to its input text.
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        if (i != kOstersonntag) {
            EXPECT_EQ(renamed[i], texts[i]);
        }
    }
}
