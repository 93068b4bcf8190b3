#include "holidays/HolidayPresets.h"

#include "holidays/IsFeiertag.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsHolidayIn(std::string_view code, int year, int month, int day)
{
    const HolidayPreset* preset = FindHolidayPreset(code);
    if (preset == nullptr) {
        ADD_FAILURE() << "no preset " << code;
        return false;
    }
    return IsFeiertag(preset->ticks, static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                      static_cast<std::uint16_t>(day));
}

}  // namespace

TEST(HolidayPresetsTest, OffersTheSixteenLaenderThenAustria)
{
    std::vector<std::string> codes;
    for (const HolidayPreset& preset : HolidayPresets())
        codes.emplace_back(preset.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"BW", "BY", "BE", "BB", "HB", "HH", "HE", "MV", "NI", "NW", "RP", "SL",
                                               "SN", "ST", "SH", "TH", "AT"}));
    EXPECT_EQ(HolidayPresets().back().name, "\xC3\x96sterreich");
    EXPECT_EQ(FindHolidayPreset(""), nullptr);
}

TEST(HolidayPresetsTest, LaenderKeepTheirOwnDays)
{
    struct Row {
        const char* code;
        int year, month, day;
        bool holiday;
    };
    const std::vector<Row> rows = {
        // The days all of Germany keeps, in a few Länder; not in Austria.
        {"BE", 2024, 3, 29, true},   // Karfreitag
        {"SH", 2024, 5, 9, true},    // Christi Himmelfahrt
        {"HB", 2024, 10, 3, true},   // Tag der Deutschen Einheit
        {"NI", 2024, 12, 26, true},  // second day of Christmas
        {"AT", 2024, 3, 29, false},  // Karfreitag, no longer a holiday in Austria
        {"AT", 2024, 12, 26, true},  // Stephanstag
        // Heilige Drei Könige: BW, BY, ST and Austria.
        {"BW", 2025, 1, 6, true},
        {"ST", 2025, 1, 6, true},
        {"AT", 2025, 1, 6, true},
        {"NW", 2025, 1, 6, false},
        // Fronleichnam 2024 is 30 May; only partly kept in SN and TH: not ticked.
        {"HE", 2024, 5, 30, true},
        {"RP", 2024, 5, 30, true},
        {"AT", 2024, 5, 30, true},
        {"BE", 2024, 5, 30, false},
        {"SN", 2024, 5, 30, false},
        {"TH", 2024, 5, 30, false},
        // Mariä Himmelfahrt: SL, BY (most communities) and Austria.
        {"SL", 2024, 8, 15, true},
        {"BY", 2024, 8, 15, true},
        {"AT", 2024, 8, 15, true},
        {"BW", 2024, 8, 15, false},
        // Reformationstag: the north and the east, since 2018 also HB, HH, NI, SH.
        {"HH", 2023, 10, 31, true},
        {"MV", 2023, 10, 31, true},
        {"TH", 2023, 10, 31, true},
        {"NW", 2023, 10, 31, false},
        {"BE", 2023, 10, 31, false},
        // Allerheiligen: the Catholic west and south.
        {"NW", 2023, 11, 1, true},
        {"BY", 2023, 11, 1, true},
        {"ST", 2023, 11, 1, false},
        // Buß- und Bettag 2024 is 20 November: Sachsen only.
        {"SN", 2024, 11, 20, true},
        {"BY", 2024, 11, 20, false},
        // Easter and Whit Sunday 2025 (20 April, 8 June) are named by
        // Brandenburg's law only; elsewhere they stay plain Sundays.
        {"BB", 2025, 4, 20, true},
        {"BB", 2025, 6, 8, true},
        {"HE", 2025, 4, 20, false},
        {"BY", 2025, 6, 8, false},
        // Austria's own days; 1 May through "Staatsfeiertag Österreich".
        {"AT", 2024, 10, 26, true},
        {"AT", 2024, 12, 8, true},
        {"AT", 2024, 5, 1, true},
        {"BY", 2024, 12, 8, false},
        // 2008: 1 May is also Christi Himmelfahrt.
        {"BE", 2008, 5, 1, true},
        // Customary days count nowhere: Valentinstag, Aschermittwoch 2024,
        // Muttertag 2026, Nikolaus, the first Advent 2022, Heilig Abend, Silvester.
        {"BY", 2024, 2, 14, false},
        {"BW", 2024, 2, 13, false},
        {"NW", 2026, 5, 10, false},
        {"SN", 2024, 12, 6, false},
        {"TH", 2022, 11, 27, false},
        {"AT", 2024, 12, 24, false},
        {"BE", 2024, 12, 31, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.year) + "-" + std::to_string(row.month) + "-" +
                     std::to_string(row.day));
        EXPECT_EQ(IsHolidayIn(row.code, row.year, row.month, row.day), row.holiday);
    }
}

TEST(HolidayPresetsTest, CountsOfStatutoryDaysPerYear)
{
    // Whole-year counts catch a stray tick that no single date above would.
    // 2024: no holiday falls on another; Easter and Whit Sunday count in BB.
    const std::vector<std::pair<const char*, int>> expected = {
        {"BW", 12}, {"BY", 13}, {"BE", 9},  {"BB", 12}, {"HB", 10}, {"HH", 10}, {"HE", 10}, {"MV", 10}, {"NI", 10},
        {"NW", 11}, {"RP", 11}, {"SL", 12}, {"SN", 11}, {"ST", 11}, {"SH", 10}, {"TH", 10}, {"AT", 13},
    };
    for (const auto& [code, count] : expected) {
        SCOPED_TRACE(code);
        int holidays = 0;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= GetMonthDays(2024, static_cast<std::uint8_t>(month)); ++day)
                holidays += IsHolidayIn(code, 2024, month, day) ? 1 : 0;
        EXPECT_EQ(holidays, count);
    }
}

TEST(HolidayPresetsTest, NamesTheDaysTheListCannotHold)
{
    std::set<std::string> withNote;
    for (const HolidayPreset& preset : HolidayPresets())
        if (!preset.notInList.empty())
            withNote.emplace(preset.code);
    EXPECT_EQ(withNote, (std::set<std::string>{"BE", "BY", "MV", "TH"}));
    // Each with its date; Berlin's days of one year only too.
    for (const auto& [code, note] :
         {std::pair{"BE", "Frauentag (8. März)"}, std::pair{"BE", "8. Mai 2020 und 8. Mai 2025"},
          std::pair{"BY", "Friedensfest (8. August"}, std::pair{"MV", "Frauentag (8. März)"},
          std::pair{"TH", "Weltkindertag (20. September)"}})
        EXPECT_NE(FindHolidayPreset(code)->notInList.find(note), std::string_view::npos) << code << " " << note;
    EXPECT_EQ(FindHolidayPreset("by"), FindHolidayPreset("BY"));
    EXPECT_EQ(FindHolidayPreset("B"), nullptr);
}
