#pragma once

#include <array>
#include <string_view>

// The German names the page, the exports and the dialogs show (UTF-8).
inline constexpr std::array<std::string_view, 12> kMonthNames = {"Januar",    "Februar", "März",     "April",
                                                                 "Mai",       "Juni",    "Juli",     "August",
                                                                 "September", "Oktober", "November", "Dezember"};
// Monday first, as the page counts weekdays.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
// A day code's text on the page, indexed by the code (0 = a time: no text).
inline constexpr std::array<std::string_view, 9> kDayCodeTexts = {"", "U", "K", "F", "Ü", "HU", "P", "Z", "A"};
