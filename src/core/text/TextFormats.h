#pragma once

#include "text/RegionalFormat.h"

#include <string>

// The number and time texts of the month page. Every double is safe here:
// huge values, -0.0, infinities and NaN give a sane text, never undefined
// behaviour.

// "hh:nn" of a value in days: its time of day (of the magnitude when
// negative) rounded to whole milliseconds; minutes truncated; whole days
// dropped (1.25 gives "06:00").
std::string FormatTimeOfDay(double days, const RegionalFormat& format);

// Hours as "[-]H:MM", minutes rounded (7.9999 gives "8:00"); always ":".
std::string FormatHoursMinutes(double hours);

// Puts "0" in front while the text has at most one character.
std::string PadTwo(std::string text);

// Fixed point with two decimals and the locale's separator, no grouping.
std::string FormatTwoDecimals(double value, const RegionalFormat& format);

// The shortest text that gives the value to 15 significant digits.
std::string FormatGeneral(double value, const RegionalFormat& format);

// A date in the locale's short date pattern.
std::string FormatShortDate(int year, int month, int day, const RegionalFormat& format);
