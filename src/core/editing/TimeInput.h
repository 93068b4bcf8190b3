#pragma once

#include <optional>
#include <string>
#include <string_view>

// Typing a time into a time cell. The buffer always uses ":" as separator.

// Adds one key (a digit or ":") to a pending time buffer: ":" after a single
// digit supplies the leading zero and is ignored otherwise; after two
// characters ":" follows by itself. Returns true when the buffer is complete
// (five characters) and must be committed now.
bool AppendTimeKey(std::u16string& buffer, char16_t key);

// Reads "H", "HH", "H:M", "HH:MM" (any digit counts) as a time of day, hours
// 0..23, minutes 0..59, the whole text used. Returns a fraction of a day, or
// nullopt when the text is no such time.
std::optional<double> ReadTimeOfDay(std::u16string_view text);

// Reads a committed buffer, repairing the short forms typing leaves behind:
// three characters get "00" appended ("08:" is 08:00), four characters lose
// their third and get ":" after their first ("25:3" is 02:53). Returns a
// fraction of a day, or nullopt when even the repaired buffer is no time.
std::optional<double> ParseTimeBuffer(std::u16string_view buffer);
