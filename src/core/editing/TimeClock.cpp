#include "editing/TimeClock.h"

#include "editing/ExtraRows.h"
#include "holidays/IsFeiertag.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The shown rows of a day, in order.
struct DayRows {
    std::array<int, kRowsPerDay> rows{};
    int count = 0;
};

DayRows ShownRows(const TimeStore& store, int year, int month, int day)
{
    DayRows shown;
    const MonthData* data = store.Month(year, month);
    const int first = kRowsPerDay * (day - 1);
    for (int row = first; row < first + kRowsPerDay; ++row)
        if (IsRowShown(data, row))
            shown.rows[static_cast<std::size_t>(shown.count++)] = row;
    return shown;
}

bool HoldsTime(const TimeCell& cell)
{
    return cell.isSet != 0 && cell.code == kCodeTime;
}

// The index among the shown rows and the column of the day's last time;
// index -1 when the day has none.
std::pair<int, int> LastTime(const TimeStore& store, int year, int month, const DayRows& shown)
{
    std::pair<int, int> last{-1, -1};
    for (int i = 0; i < shown.count; ++i)
        for (int column = 0; column < kTimeColumns; ++column)
            if (HoldsTime(store.Data(year, month, shown.rows[static_cast<std::size_t>(i)], column)))
                last = {i, column};
    return last;
}

}  // namespace

int StampRoundingStep(std::int32_t setting)
{
    return setting == 5 || setting == 10 || setting == 15 ? setting : 1;
}

int RoundStampMinute(int minute, int step)
{
    int rounded = (minute + step / 2) / step * step;
    if (rounded >= kMinutesPerDay)
        rounded -= step;
    return rounded;
}

std::optional<StampCell> NextStampCell(const TimeStore& store, int year, int month, int day)
{
    const DayRows shown = ShownRows(store, year, month, day);
    const auto [lastIndex, lastColumn] = LastTime(store, year, month, shown);
    const auto cell = [&](int index, int column) -> const TimeCell& {
        return store.Data(year, month, shown.rows[static_cast<std::size_t>(index)], column);
    };
    if (lastIndex >= 0 && lastColumn % 2 == 0 && cell(lastIndex, lastColumn + 1).isSet == 0)
        return StampCell{shown.rows[static_cast<std::size_t>(lastIndex)], lastColumn + 1, false};
    const int pairsPerRow = kTimeColumns / 2;
    const int firstPair = lastIndex < 0 ? 0 : lastIndex * pairsPerRow + lastColumn / 2 + 1;
    for (int pair = firstPair; pair < shown.count * pairsPerRow; ++pair) {
        const int index = pair / pairsPerRow;
        const int column = 2 * (pair % pairsPerRow);
        if (cell(index, column).isSet == 0 && cell(index, column + 1).isSet == 0)
            return StampCell{shown.rows[static_cast<std::size_t>(index)], column, false};
    }
    const MonthData* data = store.Month(year, month);
    const int first = kRowsPerDay * (day - 1);
    for (int row = first + 1; row < first + kRowsPerDay; ++row)
        if (!IsRowShown(data, row))
            return StampCell{row, 0, true};
    return std::nullopt;
}

std::optional<StampCell> OpenPairOfDay(const TimeStore& store, int year, int month, int day)
{
    const DayRows shown = ShownRows(store, year, month, day);
    const auto [lastIndex, lastColumn] = LastTime(store, year, month, shown);
    if (lastIndex < 0 || lastColumn % 2 != 0)
        return std::nullopt;
    const int row = shown.rows[static_cast<std::size_t>(lastIndex)];
    if (store.Data(year, month, row, lastColumn + 1).isSet != 0)
        return std::nullopt;
    return StampCell{row, lastColumn, false};
}

bool DayHasTime(const TimeStore& store, int year, int month, int day)
{
    return LastTime(store, year, month, ShownRows(store, year, month, day)).first >= 0;
}

namespace {

bool InStore(const StampDay& day)
{
    return day.year >= kFirstYear && day.year <= kLastYear && day.month >= 1 && day.month <= 12 && day.day >= 1 &&
           day.day <= GetMonthDays(day.year, static_cast<std::uint8_t>(day.month));
}

StampDay DayBefore(const StampDay& day)
{
    if (day.day > 1)
        return {day.year, day.month, day.day - 1};
    if (day.month > 1)
        return {day.year, day.month - 1, GetMonthDays(day.year, static_cast<std::uint8_t>(day.month - 1))};
    return {day.year - 1, 12, 31};
}

}  // namespace

std::optional<StampPlan> PlanStamp(const TimeStore& store, StampDay today, int minute)
{
    if (!InStore(today))
        return std::nullopt;
    const double time = minute / static_cast<double>(kMinutesPerDay);
    StampPlan plan;
    if (const std::optional<StampCell> cell = NextStampCell(store, today.year, today.month, today.day)) {
        StampPlan::Target target{today, *cell};
        if (cell->IsBis()) {
            target.von = store.Data(today.year, today.month, cell->row, cell->column - 1).time;
            target.beforeVon = time < target.von;
        }
        plan.today = target;
    }
    const StampDay before = DayBefore(today);
    if (InStore(before) && !DayHasTime(store, today.year, today.month, today.day))
        if (const std::optional<StampCell> open = OpenPairOfDay(store, before.year, before.month, before.day)) {
            StampPlan::Target target{before, StampCell{open->row, open->column + 1, false}};
            target.von = store.Data(before.year, before.month, open->row, open->column).time;
            // Only a Bis before that Von reads as the end of a shift over
            // midnight; a later one would read as a pair of yesterday's day.
            if (time < target.von)
                plan.shift = target;
        }
    return plan;
}

void ApplyStamp(TimeStore& store, const StampPlan::Target& target, int minute)
{
    const StampDay& day = target.day;
    if (target.cell.newRow)
        InsertExtraRow(store, day.year, day.month, target.cell.row);
    TimeCell& cell = store.MutableData(day.year, day.month, target.cell.row, target.cell.column);
    cell.time = minute / static_cast<double>(kMinutesPerDay);
    cell.isSet = 1;
    cell.code = kCodeTime;
}

const char* StampFieldName(int column)
{
    static const char* const kNames[kTimeColumns] = {"von1", "bis1", "von2", "bis2", "von3", "bis3"};
    return column >= 0 && column < kTimeColumns ? kNames[column] : "";
}

std::optional<StampInstant> ParseStampInstant(std::string_view text)
{
    // Exactly 16 characters: digits where the pattern has them.
    constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd";
    if (text.size() != kPattern.size())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const StampInstant instant{{number(0, 4), number(5, 2), number(8, 2)}, number(11, 2) * 60 + number(14, 2)};
    if (!InStore(instant.day) || number(11, 2) > 23 || number(14, 2) > 59)
        return std::nullopt;
    return instant;
}
