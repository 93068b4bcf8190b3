#pragma once

#include "holidays/HolidayList.h"
#include "settings/FontSetting.h"

#include <array>
#include <cstdint>
#include <string>

// Times are fractions of a day; only their time-of-day part is used.
constexpr double HoursOfDay(double hours) { return hours / 24.0; }

// One overtime rule of the page "Überstunden": beyond `thresholdHours` the
// hours earn `factor` times the pay.
struct OvertimeRule {
    bool enabled = false;
    double thresholdHours = 8;
    double factor = 1.2;
    bool operator==(const OvertimeRule&) const = default;
};

// A colour mark of the page "Markierungen": days of at least `hours` hours.
struct DayMark {
    bool enabled = false;
    std::int32_t hours = 8;
    bool operator==(const DayMark&) const = default;
};

// The 60 settings of the five settings pages, grouped by what they steer,
// with their start values; the file keeps them in declaration order. Hours
// are hours, times fractions of a day, colours 0x00BBGGRR.
struct TSettings {
    // "Einstellungen"
    struct Pay {
        double sickDayHours = 5;      // "K"
        double vacationDayHours = 5;  // "U"
        double freeDayHours = 5;      // "F"
        double hourlyWage = 10;
        double holidayFactor = 1.5;
        double sundayFactor = 1.5;
        double saturdayFactor = 1;
        double shift1Factor = 1;  // the first "Von"/"Bis" pair of a row
        double shift2Factor = 1;
        double shift3Factor = 1;
        bool operator==(const Pay&) const = default;
    } pay;
    std::u16string currency = u"\u20AC";
    std::u16string name = u"Ihr Name";
    std::array<double, 7> breaks{};  // unpaid break, Monday..Sunday
    double vacationDaysPerYear = 30;
    bool showDayCounts = true;      // vacation, sick and free days below the table
    bool timeCompensation = false;  // the last "Bis" column is time off in lieu
    // Tick states by position in kHolidayList.
    std::array<bool, kHolidayCount> holidayTicks = DefaultHolidayTicks();

    // "Layout"
    struct Colours {
        std::uint32_t weekday = 0x00FFFFFFu;  // Monday to Friday
        std::uint32_t weekend = 0x00C4FFC4u;
        std::uint32_t holiday = 0x00C4C4FFu;
        std::uint32_t titleRow = 0x0000FFFFu;  // column titles
        bool operator==(const Colours&) const = default;
    } colours;
    struct Fonts {
        FontSetting table{u"Tahoma", 8};
        FontSetting title{u"Arial Black", 12};
        FontSetting header{u"Arial Narrow", 8};  // the header line
        bool operator==(const Fonts&) const = default;
    } fonts;
    struct Layout {
        double marginMm = 15;
        double cellMarginMm = 1;
        bool hideCurrency = false;  // no "EUR" column
        std::u16string headerLine;
        bool sumAsHoursMinutes = true;
        bool operator==(const Layout&) const = default;
    } layout;

    // "Überstunden", in the file's order
    struct Overtime {
        OvertimeRule daily;
        bool deductShortfall = false;  // days below the daily threshold take overtime back
        OvertimeRule holiday;          // Sundays too, unless `sunday` is on
        struct Monthly {
            bool enabled = false;
            double thresholdHours = 160;
            double amountPerHour = 5;  // an amount per overtime hour, not a factor
            bool operator==(const Monthly&) const = default;
        } monthly;
        OvertimeRule saturday;
        OvertimeRule sunday;
        bool operator==(const Overtime&) const = default;
    } overtime;

    // "Nachtstunden"
    struct Night {
        bool enabled = false;
        double start = HoursOfDay(20);
        double end = HoursOfDay(6);
        double factor = 1.2;
        bool notOnHolidays = false;  // nor on Sundays
        bool operator==(const Night&) const = default;
    } night;

    // "Markierungen"
    struct Marks {
        DayMark blue{false, 8};
        DayMark green{false, 14};
        bool operator==(const Marks&) const = default;
    } marks;

    bool operator==(const TSettings&) const = default;
};

// The printer's paper-size and orientation codes, in the numbering of the
// Windows printer device settings (9 is A4; orientation 1 portrait, 2 landscape).
struct PrinterCodes {
    std::int32_t paperSize = 9;
    std::int32_t orientation = 1;
    bool operator==(const PrinterCodes&) const = default;
};
