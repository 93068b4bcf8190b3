#pragma once

#include "store/TextCell.h"
#include "store/TimeCell.h"
#include "text/RegionalFormat.h"

#include <string>

// A time cell as the page draws it: empty, "hh:nn" or its code's text ("U",
// "HU", ...); empty for a code the page does not know.
std::string TimeCellText(const TimeCell& cell, const RegionalFormat& format);

// A text of the store as UTF-8; empty while it is not set.
std::string StoredText(const TextCell& cell);
