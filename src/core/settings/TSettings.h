#pragma once

#include "settings/FontSetting.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kHolidayCount = 30;

// Times are fractions of a day; only their time-of-day part is used.
constexpr double HoursOfDay(double hours) { return hours / 24.0; }

// The 60 settings of the five settings pages, one field per control, named
// after the control, with the control's start value. Hours are hours, times
// fractions of a day, colours 0x00BBGGRR.
struct TSettings {
    // "Einstellungen"
    double KrankEd = 5;
    double UrlaubEd = 5;
    double FreiEd = 5;
    double LohnEd = 10;
    double FeierFEd = 1.5;
    double SonnTagFEd = 1.5;
    double SamstagFEd = 1;
    double Schicht1FEd = 1;
    double Schicht2FEd = 1;
    double Schicht3FEd = 1;
    std::u16string WaehrEd = u"\u20AC";
    std::u16string NameEd = u"Ihr Name";
    double DateTimePicker2 = 0;  // unpaid break, Monday
    double DateTimePicker3 = 0;  // Tuesday
    double DateTimePicker4 = 0;  // Wednesday
    double DateTimePicker5 = 0;  // Thursday
    double DateTimePicker6 = 0;  // Friday
    double DateTimePicker7 = 0;  // Saturday
    double DateTimePicker8 = 0;  // Sunday
    double JUrlaubEd = 30;
    bool ShowUrlaubeCheck = true;
    bool TimeAusGleich = false;
    // Tick states by list position; the last three (Austrian days) start off.
    std::array<bool, kHolidayCount> FeiertageList = DefaultHolidayTicks();

    // "Layout"
    std::uint32_t ColorComboBox1 = 0x00FFFFFFu;  // Monday to Friday
    std::uint32_t ColorComboBox2 = 0x00C4FFC4u;  // weekend
    std::uint32_t ColorComboBox3 = 0x00C4C4FFu;  // holiday
    std::uint32_t ColorComboBox4 = 0x0000FFFFu;  // column title row
    FontSetting FontDialog1{u"Tahoma", 8};        // table
    FontSetting FontDialog2{u"Arial Black", 12};  // title
    FontSetting FontDialog4{u"Arial Narrow", 8};  // header line
    double RandEd = 15;  // mm
    double ZellEd = 1;   // mm
    bool DonotShowEURCheck = false;
    std::u16string KopfzeileEd;
    bool ShowSumFormatCheck = true;

    // "Überstunden"
    bool CheckBox1 = false;
    double Std1 = 8;
    double Faktor1Ed = 1.2;
    bool UeberAbzugCheck = false;
    bool CheckBox2 = false;
    double Std2 = 8;
    double Faktor2Ed = 1.2;
    bool CheckBox3 = false;
    double Std3 = 160;
    double Faktor3Ed = 5;  // an amount per overtime hour, not a factor
    bool CheckBox4 = false;
    double Std4 = 8;
    double Faktor4Ed = 1.2;
    bool CheckBox5 = false;
    double Std5 = 8;
    double Faktor5Ed = 1.2;

    // "Nachtstunden"
    bool NachtStundenCheck = false;
    double DateTimePicker9 = HoursOfDay(20);
    double DateTimePicker10 = HoursOfDay(6);
    double NachtFaktorEd = 1.2;
    bool NoNightOnHolidaysCheck = false;

    // "Markierungen"
    bool markcheck1 = false;
    std::int32_t mark1ed = 8;
    bool markcheck2 = false;
    std::int32_t mark2ed = 14;

    static constexpr std::array<bool, kHolidayCount> DefaultHolidayTicks()
    {
        std::array<bool, kHolidayCount> ticks{};
        for (int i = 0; i < kHolidayCount - 3; ++i)
            ticks[static_cast<std::size_t>(i)] = true;
        return ticks;
    }

    bool operator==(const TSettings&) const = default;
};

// The printer's paper-size and orientation codes, in the numbering of the
// Windows printer device settings (9 is A4; orientation 1 portrait, 2 landscape).
struct PrinterCodes {
    std::int32_t paperSize = 9;
    std::int32_t orientation = 1;
    bool operator==(const PrinterCodes&) const = default;
};
