#include "sheet/CellTexts.h"

#include "text/TextFormats.h"
#include "text/Win1252.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 9> kCodeTexts = {"", "U", "K", "F", "Ü", "HU", "P", "Z", "A"};

}  // namespace

std::string TimeCellText(const TTimeCell& cell, const RegionalFormat& format)
{
    if (cell.isset == 0)
        return "";
    if (cell.code == kCodeTime)
        return FormatTimeOfDay(cell.time, format);
    if (cell.code > 0 && cell.code < static_cast<int>(kCodeTexts.size()))
        return std::string(kCodeTexts[static_cast<std::size_t>(cell.code)]);
    return "";
}

std::string StoredText(const TTextCell& cell)
{
    return cell.isset != 0 ? Win1252ToUtf8(cell.Text()) : "";
}
