#pragma once

#include <cstddef>
#include <cstdint>

namespace detail {

// The first float64 of a file: this layout, or two older ones we refuse.
// A file of the old layout starts with a time instead (a value below 1).
constexpr double kCurrentMarker = 6543247.0;
constexpr double kRefusedMarkerA = 6543245.0;
constexpr double kRefusedMarkerB = 6543246.0;

// Tick blocks: section 8 holds the first 27 entries, section 24 all 30.
constexpr int kOldTickCount = 27;

// Old layout: one row per day, 31 day slots per month.
constexpr int kOldDays = 31;
constexpr std::size_t kOldCellBytes = 16;   // time, isset, 3 unused, code
constexpr std::size_t kOldTextBytes = 257;  // isset, length, 255 characters
constexpr std::size_t kOldSection9Bytes = 59;

}  // namespace detail
