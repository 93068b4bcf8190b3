#pragma once

// Builds files of the document format by hand, straight from the byte layout,
// so that tests do not check the writer against itself.

#include "settings/Settings.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class FileBuilder {
public:
    std::vector<std::byte> bytes;

    std::size_t Size() const { return bytes.size(); }

    FileBuilder& Byte(std::uint8_t v)
    {
        bytes.push_back(static_cast<std::byte>(v));
        return *this;
    }
    FileBuilder& Int32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    FileBuilder& Double(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    FileBuilder& Units(const std::u16string& s)
    {
        for (char16_t c : s) {
            Byte(static_cast<std::uint8_t>(c & 0xFF));
            Byte(static_cast<std::uint8_t>(c >> 8));
        }
        return *this;
    }
    FileBuilder& WideString(const std::u16string& s)
    {
        Int32(static_cast<std::int32_t>(s.size()));
        return Units(s);
    }
    FileBuilder& Font(const FontSetting& f)
    {
        Byte(f.charset).Int32(static_cast<std::int32_t>(f.color)).Byte(static_cast<std::uint8_t>(f.name.size()));
        Units(f.name).Byte(f.pitch).Int32(f.pixelsPerInch).Int32(f.size).Byte(f.style);
        return *this;
    }
    FileBuilder& Zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, std::byte{0});
        return *this;
    }

    // --- sections, in the order of docs/file-format.md ---------------------------
    // From the table font to the first 27 holiday ticks.
    FileBuilder& LeadingSettings(const Settings& s)
    {
        Font(s.fonts.table).Font(s.fonts.title);
        for (double v : {s.pay.sickDayHours, s.pay.vacationDayHours, s.pay.freeDayHours, s.pay.hourlyWage,
                         s.pay.holidayFactor, s.pay.sundayFactor, s.pay.saturdayFactor, s.pay.shift1Factor,
                         s.pay.shift2Factor, s.pay.shift3Factor, s.layout.marginMm, s.layout.cellMarginMm})
            Double(v);
        WideString(s.currency).WideString(s.name);
        for (auto c : {s.colours.weekday, s.colours.weekend, s.colours.holiday, s.colours.titleRow})
            Int32(static_cast<std::int32_t>(c));
        for (int i = 0; i < 27; ++i)
            Byte(s.holidayTicks[static_cast<std::size_t>(i)]);
        return *this;
    }
    FileBuilder& MondayBreakAndOvertime(const Settings& s)
    {
        Double(s.breaks[0])
            .Byte(s.overtime.daily.enabled)
            .Byte(s.overtime.holiday.enabled)
            .Byte(s.overtime.monthly.enabled);
        for (double v :
             {s.overtime.daily.thresholdHours, s.overtime.holiday.thresholdHours, s.overtime.monthly.thresholdHours,
              s.overtime.daily.factor, s.overtime.holiday.factor, s.overtime.monthly.amountPerHour})
            Double(v);
        return *this;
    }
    FileBuilder& CurrencyColumn(const Settings& s) { return Byte(s.layout.hideCurrency); }
    FileBuilder& OtherBreaks(const Settings& s)
    {
        for (double v : {s.breaks[1], s.breaks[2], s.breaks[3], s.breaks[4], s.breaks[5], s.breaks[6]})
            Double(v);
        return *this;
    }
    // The header line, its font and the sum format.
    FileBuilder& HeaderAndSumFormat(const Settings& s)
    {
        return WideString(s.layout.headerLine).Font(s.fonts.header).Byte(s.layout.sumAsHoursMinutes);
    }
    // A block of the time sheet (times, "Bemerkungen" or "Ticket") with every
    // month flag 0 but those that `month` writes; `month` returns false for an
    // empty month.
    FileBuilder& Block(const std::function<bool(int year, int month, FileBuilder&)>& month = {})
    {
        for (int y = 2000; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m) {
                FileBuilder body;
                const bool present = month && month(y, m, body);
                Byte(present ? 1 : 0);
                bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
            }
        return *this;
    }
    // From the day counts to the weekend overtime rules.
    FileBuilder& DayCountsToWeekendOvertime(const Settings& s)
    {
        Byte(s.showDayCounts)
            .Byte(s.overtime.deductShortfall)
            .Double(s.vacationDaysPerYear)
            .Byte(s.overtime.saturday.enabled)
            .Byte(s.overtime.sunday.enabled);
        for (double v : {s.overtime.saturday.thresholdHours, s.overtime.sunday.thresholdHours,
                         s.overtime.saturday.factor, s.overtime.sunday.factor})
            Double(v);
        return *this;
    }
    // From the time compensation flag to the last section; the file keeps 30
    // ticks, however many entries the list has.
    FileBuilder& TimeCompensationToEnd(const Settings& s, const std::function<double(int year, int month)>& ueber)
    {
        Byte(s.timeCompensation);
        for (std::size_t i = 0; i < 30; ++i)
            Byte(s.holidayTicks[i]);
        for (int y = 2000; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m)
                Double(ueber(y, m));
        Byte(s.night.enabled).Double(s.night.start).Double(s.night.end).Double(s.night.factor);
        Byte(s.marks.blue.enabled).Byte(s.marks.green.enabled).Int32(s.marks.blue.hours).Int32(s.marks.green.hours);
        return Byte(s.night.notOnHolidays);
    }
};
