#pragma once

#include <cstdint>

// Day codes of a time cell. 1..3 fill all six cells of a row, 4..8 only cell 5.
enum DayCode : std::int32_t {
    kCodeTime = 0,
    kCodeVacation = 1,             // U
    kCodeSick = 2,                 // K
    kCodeDayOff = 3,               // F
    kCodeNoOvertimeDeduction = 4,  // Ü: no overtime deduction
    kCodeHalfVacation = 5,         // H, drawn "HU"
    kCodeNoBreak = 6,              // P: no unpaid break
    kCodeDeductionAsOvertime = 7,  // Z: the day's deduction counts as overtime
    kCodeOvertimeTimeOff = 8,      // A: the day's hours come off the overtime
};

// One time cell of the store. `time` is a fraction of a day and means something
// only while isSet is 1 and code is 0; clearing a cell keeps the stale time.
struct TimeCell {
    double time = 0.0;
    std::uint8_t rowShown = 0;  // only cell 1 of a row is read: extra row shown
    std::uint8_t isSet = 0;
    std::int32_t code = 0;
};
