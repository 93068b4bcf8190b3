#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How an entry of the holiday list finds its dates in a year.
enum class HolidayRuleKind : std::uint8_t {
    Fixed,          // `month` and `day`
    Easter,         // `offset` days from Easter Sunday
    Muttertag,      // the second Sunday of May
    BussUndBettag,  // the Wednesday before Totensonntag
    Totensonntag,   // the Sunday before the first Advent Sunday
    Advent,         // the four Advent Sundays
    Weihnachten,    // 25 and 26 December
};

struct HolidayRule {
    HolidayRuleKind kind;
    int month = 0;
    int day = 0;
    int offset = 0;

    static constexpr HolidayRule Fixed(int fixedMonth, int fixedDay)
    {
        return {HolidayRuleKind::Fixed, fixedMonth, fixedDay};
    }
    static constexpr HolidayRule FromEaster(int days) { return {HolidayRuleKind::Easter, 0, 0, days}; }
};

// One entry of the holiday list: its text before a date is put behind it
// (UTF-8), its rule, and whether a new document ticks it.
struct HolidayEntry {
    std::string_view name;
    HolidayRule rule;
    bool tickedByDefault;
};

// The holiday list, in list order. Settings and files keep the ticks in this
// order, so a new entry goes at the end.
inline constexpr auto kHolidayList = std::to_array<HolidayEntry>({
    {"Neujahr", HolidayRule::Fixed(1, 1), true},
    {"Heilige drei Könige", HolidayRule::Fixed(1, 6), true},
    {"Valentinstag", HolidayRule::Fixed(2, 14), true},
    {"Aschermittwoch", HolidayRule::FromEaster(-46), true},
    {"Karfreitag", HolidayRule::FromEaster(-2), true},
    {"Karsamstag", HolidayRule::FromEaster(-1), true},
    {"Ostersonntag", HolidayRule::FromEaster(0), true},
    {"Ostermontag", HolidayRule::FromEaster(1), true},
    {"Maifeiertag", HolidayRule::Fixed(5, 1), true},
    {"Muttertag", {HolidayRuleKind::Muttertag}, true},
    {"Christi Himmelfahrt", HolidayRule::FromEaster(39), true},
    {"Pfingstsonntag", HolidayRule::FromEaster(49), true},
    {"Pfingstmontag", HolidayRule::FromEaster(50), true},
    {"Fronleichnam", HolidayRule::FromEaster(60), true},
    {"Maria Himmelfahrt", HolidayRule::Fixed(8, 15), true},
    {"Tag der Deutschen Einheit", HolidayRule::Fixed(10, 3), true},
    {"Reformationstag", HolidayRule::Fixed(10, 31), true},
    {"Allerheiligen", HolidayRule::Fixed(11, 1), true},
    {"Allerseelen", HolidayRule::Fixed(11, 2), true},
    {"Buß- u. Bettag", {HolidayRuleKind::BussUndBettag}, true},
    {"Totensonntag", {HolidayRuleKind::Totensonntag}, true},
    {"Nikolaus", HolidayRule::Fixed(12, 6), true},
    {"Advent", {HolidayRuleKind::Advent}, true},
    {"Heilig Abend", HolidayRule::Fixed(12, 24), true},
    {"Weihnachten", {HolidayRuleKind::Weihnachten}, true},
    {"Fasching", HolidayRule::FromEaster(-47), true},
    {"Silvester", HolidayRule::Fixed(12, 31), true},
    {"Staatsfeiertag Österreich", HolidayRule::Fixed(5, 1), false},
    {"Nationalfeiertag Österreich", HolidayRule::Fixed(10, 26), false},
    {"Mariä Empfängnis", HolidayRule::Fixed(12, 8), false},
});

constexpr int kHolidayCount = static_cast<int>(kHolidayList.size());

// The list position of the entry named `name`, for code that names an entry;
// a name that is not in the list does not compile.
consteval std::size_t HolidayPosition(std::string_view name)
{
    for (std::size_t p = 0; p < kHolidayList.size(); ++p)
        if (kHolidayList[p].name == name)
            return p;
    throw "the holiday list has no entry of this name";
}

// The tick states of a new document: all but the three Austrian days.
constexpr std::array<bool, kHolidayCount> DefaultHolidayTicks()
{
    std::array<bool, kHolidayCount> ticks{};
    for (std::size_t p = 0; p < kHolidayList.size(); ++p)
        ticks[p] = kHolidayList[p].tickedByDefault;
    return ticks;
}

// The entry names as strings, the starting texts of the list.
std::array<std::string, kHolidayCount> DefaultHolidayTexts();
