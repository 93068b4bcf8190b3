#pragma once

#include <utility>

// The carry-over of a month is in hours; the dialog shows whole hours and
// minutes with the same sign.

// Whole hours toward zero and the rest in minutes, rounded with ties to
// even: 1.75 gives (1, 45), -3.5 gives (-3, -30), 7.999 gives (7, 60).
std::pair<int, int> SplitCarryOver(double hours);

// Hours plus minutes / 60, each with its own sign and no range test.
double JoinCarryOver(int hours, int minutes);
