#pragma once

#include <string>
#include <string_view>

// One field of a ";"-separated line (RFC 4180 with ";"), UTF-8: quoted when
// it holds ";", '"', a CR or an LF, with '"' doubled. A text a spreadsheet
// would run as a formula (starting with "=", "@", a tab or a CR, or with "+"
// or "-" and not a plain number or time) gets a leading "'" and stays text.
std::string CsvField(std::string_view text);
