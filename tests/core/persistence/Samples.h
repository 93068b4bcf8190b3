/*
 * Builds the sample data shared by the persistence tests: ChangedSettings fills a Settings with
 * values away from their defaults, and SourceOf wraps a byte vector as a MemoryByteSource so that
 * bytes from FileBuilder can be fed to a reader without a file.
 */
#pragma once

#include "persistence/Document.h"
#include "persistence/MemoryByteSource.h"
#include "support/SettingChanges.h"

#include <span>
#include <vector>

// Settings in which every field differs from its default, so that a field
// that is not declared, read or written shows: a new field needs its line.
// A file of sections alone holds SectionsOnly(ChangedSettings()).
inline Settings ChangedSettings()
{
    Settings s;
    s.pay.sickDayHours = 6.5;
    s.pay.vacationDayHours = 7.25;
    s.pay.freeDayHours = 3;
    s.pay.hourlyWage = 21.75;
    s.pay.holidayFactor = 2;
    s.pay.sundayFactor = 2.5;
    s.pay.saturdayFactor = 1.25;
    s.pay.shift1Factor = 1.1;
    s.pay.shift2Factor = 1.2;
    s.pay.shift3Factor = 1.3;
    s.currency = u"EUR \u20AC";
    s.name = u"Jürgen Öztürk \U0001F600";
    // Breaks are fractions of a day, like the night times below: 0.5 / 24 is half an hour and
    // 0.125 is three hours.
    s.breaks[0] = 0.5 / 24;
    s.breaks[1] = 0.75 / 24;
    s.breaks[2] = 1.0 / 24;
    s.breaks[3] = 0.25 / 24;
    s.breaks[4] = 0.125;
    s.breaks[5] = 0.0625;
    s.breaks[6] = 0.03125;
    s.vacationDaysPerYear = 28;
    s.showDayCounts = false;
    s.timeCompensation = true;
    for (std::size_t i = 0; i < s.holidayTicks.size(); ++i)
        s.holidayTicks[i] = i % 3 != 0;
    s.colours.weekday = 0x00102030u;
    s.colours.weekend = 0x00405060u;
    s.colours.holiday = 0x00708090u;
    s.colours.titleRow = 0xFF000005u;
    s.fonts.table = {u"DejaVu Sans", 9, FontSetting::kBold, 0x000000FFu, 0, 2, 120};
    s.fonts.title = {u"Liberation Serif",
                     14,
                     static_cast<std::uint8_t>(FontSetting::kItalic | FontSetting::kUnderline),
                     0x00FF0000u,
                     238,
                     1,
                     96};
    s.fonts.header = {u"Mono", 7, FontSetting::kStrikeOut, 0xFF000008u, 1, 0, 72};
    s.layout.marginMm = 12.5;
    s.layout.cellMarginMm = 0.7;
    s.layout.hideCurrency = true;
    s.layout.headerLine = u"Kopf – Zeile";
    s.layout.sumAsHoursMinutes = false;
    s.overtime.daily.enabled = true;
    s.overtime.daily.thresholdHours = 7.5;
    s.overtime.daily.factor = 1.25;
    s.overtime.deductShortfall = true;
    s.overtime.holiday.enabled = true;
    s.overtime.holiday.thresholdHours = 6;
    s.overtime.holiday.factor = 1.75;
    s.overtime.monthly.enabled = true;
    s.overtime.monthly.thresholdHours = 150;
    s.overtime.monthly.amountPerHour = 4.5;
    s.overtime.saturday.enabled = true;
    s.overtime.saturday.thresholdHours = 5;
    s.overtime.saturday.factor = 1.4;
    s.overtime.sunday.enabled = true;
    s.overtime.sunday.thresholdHours = 4;
    s.overtime.sunday.factor = 1.6;
    s.night.enabled = true;
    s.night.start = 22.0 / 24;
    s.night.end = 5.0 / 24;
    s.night.factor = 1.3;
    s.night.notOnHolidays = true;
    s.marks.blue.enabled = true;
    s.marks.blue.hours = 9;
    s.marks.green.enabled = true;
    // A negative count, so the sign of this signed 32-bit field must survive writing and reading.
    s.marks.green.hours = -3;
    // These settings and the own holidays are set too, though FileBuilder's sections write none of
    // them.
    s.marks.systemColours = true;
    s.timeClock.roundMinutes = 15;
    s.timeClock.stayInTray = true;
    s.timeClock.reminders = false;
    s.ownHolidays = {{u"Firmentag", OwnHolidayKind::Fixed, 6, 12, 0, 2010, 2030, true}};
    return s;
}

inline MemoryByteSource SourceOf(const std::vector<std::byte>& bytes)
{
    // The span only views the vector, so the vector has to outlive the source made from it.
    return MemoryByteSource(std::span<const std::byte>(bytes));
}
