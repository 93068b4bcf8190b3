#pragma once

#include "store/TimeStore.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Stamps: "Kommen/Gehen" writes the time of the clock into the same Von/Bis
// cells a user types.

// The rounding of the setting timeClock.roundMinutes: 1, 5, 10 or 15; any
// other value read from a file counts as 1.
int StampRoundingStep(std::int32_t setting);

// `minute` (0..1439) to the nearest multiple of `step`, halves up; a result
// of 24:00 goes back down so the stamp stays on its day.
int RoundStampMinute(int minute, int step);

// The cell a stamp of `day` fills: after the day's last time, the Bis of a
// pair begun, else the Von of the next pair with both cells free; a full row
// goes on in the day's next row, `newRow` when that row must be shown first
// (the first hidden one, as "Zeile einfügen" shows). nullopt when all ten
// rows of the day are full.
struct StampCell {
    int row = 0;     // store row 0..309
    int column = 0;  // 0..5, even: Von
    bool newRow = false;
    bool IsBis() const { return column % 2 == 1; }
};
std::optional<StampCell> NextStampCell(const TimeStore& store, int year, int month, int day);

// The pair of `day` stamped in and not out: the day's last time is a Von
// whose Bis is free. Answers that Von's cell.
std::optional<StampCell> OpenPairOfDay(const TimeStore& store, int year, int month, int day);

// Whether any time cell of the day's shown rows holds a time.
bool DayHasTime(const TimeStore& store, int year, int month, int day);

struct StampDay {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const StampDay&) const = default;
};

// Where a stamp at `minute` (already rounded) of `today` goes. When today
// holds no time yet, yesterday's last pair is open and the stamp lies before
// its Von, that shift's Bis is offered as `shift` (it belongs to the day of
// its Von and runs over midnight); `today` is the cell of today all the
// same, nullopt when its ten rows are full.
struct StampPlan {
    struct Target {
        StampDay day;
        StampCell cell;
        double von = 0;  // the pair's Von (days) when the cell is a Bis
        // A Bis of today before its Von: the pair runs over midnight. (A
        // shift's Bis always lies before its Von; its question is its own.)
        bool beforeVon = false;
    };
    std::optional<Target> today;
    std::optional<Target> shift;
};
// nullopt for a day outside 2000..2100.
std::optional<StampPlan> PlanStamp(const TimeStore& store, StampDay today, int minute);

// Writes the time into the target's cell, showing its row first when needed.
void ApplyStamp(TimeStore& store, const StampPlan::Target& target, int minute);

// A moment as the command line gives it, "YYYY-MM-DDTHH:MM"; nullopt for
// anything else, a date that does not exist or a day outside 2000..2100.
struct StampInstant {
    StampDay day;
    int minute = 0;  // 0..1439
};
std::optional<StampInstant> ParseStampInstant(std::string_view text);

// "von1" .. "bis3" of a time column 0..5.
const char* StampFieldName(int column);
