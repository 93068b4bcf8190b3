#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Typing not yet committed to the store: the cell it is for and the edit
// buffer. Kept in a small file beside "options.dat" while the user types, so
// that a crash does not lose it.
struct PendingTyping {
    int year = 0;    // 2000..2100
    int month = 0;   // 1..12
    int row = 0;     // store row 0..309
    int column = 0;  // 0..7
    std::u16string text;
    bool operator==(const PendingTyping&) const = default;
};

// The file's name in the data directory.
inline constexpr const char* kPendingTypingFileName = "offene-eingabe.dat";

// No record is longer; a longer file is none.
inline constexpr std::size_t kMaxPendingTypingBytes = 64 + 2 * 1000;

// The record's bytes: a marker line, five little-endian int32 (year, month,
// row, column, text length) and the text as UTF-16LE.
std::string EncodePendingTyping(const PendingTyping& typing);
// nullopt for anything but a whole record of a cell that exists, with a text
// of at most 1000 units.
std::optional<PendingTyping> DecodePendingTyping(std::string_view bytes);
