#pragma once

#include <optional>
#include <string_view>

// The signed number typed as a remark: "+" or "-", digits with at most one
// decimal separator (at least one digit), then optionally "e" or "E", an
// optional sign and digits. Anything else, spaces and thousands separators
// included, is no number; so is a value out of the range of a double, and a
// text longer than a text cell holds (255 bytes).
std::optional<double> ParseRemarkNumber(std::string_view text, char decimalSeparator);
