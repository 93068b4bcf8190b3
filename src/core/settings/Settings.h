#pragma once

#include "holidays/HolidayList.h"
#include "holidays/OwnHoliday.h"
#include "settings/FontSetting.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The test build of tests/declared adds settings of every kind; the reader
// and the writer must carry them with no change of their own.
#ifdef RERA_TEST_SETTINGS
#include "TestSettings.h"
#endif

// Times are fractions of a day; only their time-of-day part is used.
constexpr double HoursOfDay(double hours)
{
    return hours / 24.0;
}

// One overtime rule of the page "Überstunden": beyond `thresholdHours` the
// hours earn `factor` times the pay.
struct OvertimeRule {
    bool enabled{};
    double thresholdHours{};
    double factor{};
    bool operator==(const OvertimeRule&) const = default;
};

// A colour mark of the page "Markierungen": days of at least `hours` hours.
struct DayMark {
    bool enabled{};
    std::int32_t hours{};
    bool operator==(const DayMark&) const = default;
};

// The 64 settings of the six settings pages and the own holidays, grouped by
// what they steer.
// Each is declared once in SettingDeclarations.cpp, with its start value
// (which the constructor gives it; a field is zero only until then), its
// file section and its encoding. Hours are hours, times fractions of a day,
// colours 0x00BBGGRR.
struct Settings {
    Settings();

    // "Einstellungen"
    struct Pay {
        double sickDayHours{};      // "K"
        double vacationDayHours{};  // "U"
        double freeDayHours{};      // "F"
        double hourlyWage{};
        double holidayFactor{};
        double sundayFactor{};
        double saturdayFactor{};
        double shift1Factor{};  // the first "Von"/"Bis" pair of a row
        double shift2Factor{};
        double shift3Factor{};
        bool operator==(const Pay&) const = default;
    } pay;
    std::u16string currency;
    std::u16string name;
    std::array<double, 7> breaks{};  // unpaid break, Monday..Sunday
    double vacationDaysPerYear{};
    bool showDayCounts{};     // vacation, sick and free days below the table
    bool timeCompensation{};  // the last "Bis" column is time off in lieu
    // Tick states by position in kHolidayList.
    std::array<bool, kHolidayCount> holidayTicks{};
    // Below the list's entries, in the order shown.
    std::vector<OwnHoliday> ownHolidays;

    // "Layout"
    struct Colours {
        std::uint32_t weekday{};  // Monday to Friday
        std::uint32_t weekend{};
        std::uint32_t holiday{};
        std::uint32_t titleRow{};  // column titles
        bool operator==(const Colours&) const = default;
    } colours;
    struct Fonts {
        FontSetting table;
        FontSetting title;
        FontSetting header;  // the header line
        bool operator==(const Fonts&) const = default;
    } fonts;
    struct Layout {
        double marginMm{};
        double cellMarginMm{};
        bool hideCurrency{};  // no "EUR" column
        std::u16string headerLine;
        bool sumAsHoursMinutes{};
        bool operator==(const Layout&) const = default;
    } layout;

    // "Überstunden"
    struct Overtime {
        OvertimeRule daily;
        bool deductShortfall{};  // days below the daily threshold take overtime back
        OvertimeRule holiday;    // Sundays too, unless `sunday` is on
        struct Monthly {
            bool enabled{};
            double thresholdHours{};
            double amountPerHour{};  // an amount per overtime hour, not a factor
            bool operator==(const Monthly&) const = default;
        } monthly;
        OvertimeRule saturday;
        OvertimeRule sunday;
        bool operator==(const Overtime&) const = default;
    } overtime;

    // "Nachtstunden"
    struct Night {
        bool enabled{};
        double start{};
        double end{};
        double factor{};
        bool notOnHolidays{};  // nor on Sundays
        bool operator==(const Night&) const = default;
    } night;

    // "Markierungen"
    struct Marks {
        DayMark blue;
        DayMark green;
        bool systemColours{};  // "Farben des Systems": the page on the screen in the desktop's colours
        bool operator==(const Marks&) const = default;
    } marks;

    // "Stempeluhr"
    struct TimeClock {
        std::int32_t roundMinutes{};  // a stamp goes to the nearest multiple: 1, 5, 10 or 15
        bool stayInTray{};            // closing the window leaves the program in the tray
        bool reminders{};             // notices at the law's limits while stamped in
        bool operator==(const TimeClock&) const = default;
    } timeClock;

#ifdef RERA_TEST_SETTINGS
    TestSettings test;
#endif

    bool operator==(const Settings&) const = default;
};

// The printer's paper-size and orientation codes, in the numbering of the
// Windows printer device settings (9 is A4; orientation 1 portrait, 2 landscape).
struct PrinterCodes {
    std::int32_t paperSize = 9;
    std::int32_t orientation = 1;
    bool operator==(const PrinterCodes&) const = default;
};
