#include "holidays/HolidayPresets.h"

#include "holidays/IsFeiertag.h"
#include "holidays/StatutoryHolidays.h"

#include <gtest/gtest.h>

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
    return IsHoliday(preset->ticks, preset->StatutoryOwnHolidays(), year, month, day);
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
    // 2024: no holiday falls on another; Easter and Whit Sunday count in BB,
    // the Frauentag in BE and MV, the Weltkindertag in TH.
    const std::vector<std::pair<const char*, int>> expected = {
        {"BW", 12}, {"BY", 13}, {"BE", 10}, {"BB", 12}, {"HB", 10}, {"HH", 10}, {"HE", 10}, {"MV", 11}, {"NI", 10},
        {"NW", 11}, {"RP", 11}, {"SL", 12}, {"SN", 11}, {"ST", 11}, {"SH", 10}, {"TH", 11}, {"AT", 13},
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

TEST(HolidayPresetsTest, AddTheDaysTheListCannotHold)
{
    struct Row {
        const char* code;
        int year, month, day;
        bool holiday;
    };
    const std::vector<Row> rows = {
        // Internationaler Frauentag: Berlin since 2019, Mecklenburg-Vorpommern since 2023.
        {"BE", 2018, 3, 8, false},
        {"BE", 2019, 3, 8, true},
        {"MV", 2022, 3, 8, false},
        {"MV", 2023, 3, 8, true},
        {"HB", 2023, 3, 8, false},
        // Berlin's Tag der Befreiung, once for the 75th and the 80th anniversary.
        {"BE", 2020, 5, 8, true},
        {"BE", 2021, 5, 8, false},
        {"BE", 2025, 5, 8, true},
        // Weltkindertag in Thüringen since 2019.
        {"TH", 2018, 9, 20, false},
        {"TH", 2019, 9, 20, true},
        // The Friedensfest is Augsburg's only: offered, not ticked.
        {"BY", 2024, 8, 8, false},
        // Reformationstag: once in 2017 everywhere; HB, HH, NI and SH keep it
        // since 2018.
        {"HH", 2016, 10, 31, false},
        {"HH", 2017, 10, 31, true},
        {"HH", 2018, 10, 31, true},
        {"SH", 2016, 10, 31, false},
        {"BY", 2016, 10, 31, false},
        {"BY", 2017, 10, 31, true},
        {"BY", 2018, 10, 31, false},
        {"NW", 2017, 10, 31, true},
        {"SN", 2016, 10, 31, true},
        {"AT", 2017, 10, 31, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.year) + "-" + std::to_string(row.month));
        EXPECT_EQ(IsHolidayIn(row.code, row.year, row.month, row.day), row.holiday);
    }
    const std::span<const PresetHoliday> bavarian = FindHolidayPreset("BY")->own;
    ASSERT_EQ(bavarian.size(), 2u);
    EXPECT_EQ(bavarian[0].name, "Augsburger Friedensfest");
    EXPECT_FALSE(bavarian[0].ticked);
    EXPECT_EQ(FindHolidayPreset("by"), FindHolidayPreset("BY"));
    EXPECT_EQ(FindHolidayPreset("B"), nullptr);
}

TEST(HolidayPresetsTest, ChoosingALandReplacesTheDaysOfAnotherAndKeepsTheUsersOwn)
{
    const OwnHoliday company{u"Betriebsausflug", OwnHolidayKind::OneDate, 6, 12, 0, 2024, 2024, true};
    std::array<bool, kHolidayCount> ticks = DefaultHolidayTicks();
    std::vector<OwnHoliday> own{company};
    ApplyHolidayPreset(*FindHolidayPreset("BE"), ticks, own);
    EXPECT_EQ(ticks, FindHolidayPreset("BE")->ticks);
    ASSERT_EQ(own.size(), 5u);
    EXPECT_EQ(own.back(), company);
    EXPECT_EQ(PresetOfTicks(ticks, own), FindHolidayPreset("BE"));

    // Moving to Mecklenburg-Vorpommern: its Frauentag from 2023, not Berlin's days.
    ApplyHolidayPreset(*FindHolidayPreset("MV"), ticks, own);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].firstYear, 2023);
    EXPECT_EQ(own[1], company);
    EXPECT_EQ(PresetOfTicks(ticks, own), FindHolidayPreset("MV"));
    // Without the Frauentag they are no preset's exactly; the law check takes
    // Bremen, whose Reformationstag the list's entry keeps.
    own[0].ticked = false;
    EXPECT_EQ(PresetOfTicks(ticks, own), nullptr);
    EXPECT_EQ(LandOfTicks(ticks, own), FindHolidayPreset("HB"));
    // Bayern's unticked Friedensfest, ticked by an Augsburger, is still Bayern.
    ApplyHolidayPreset(*FindHolidayPreset("BY"), ticks, own);
    EXPECT_EQ(PresetOfTicks(ticks, own), FindHolidayPreset("BY"));
    own[0].ticked = true;
    EXPECT_EQ(PresetOfTicks(ticks, own), FindHolidayPreset("BY"));
}
