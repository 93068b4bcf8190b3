#pragma once

#include "store/TimeStore.h"

#include <cstddef>
#include <string>

// The busiest month a user can make: every row of every day shown, three
// pairs (the third runs past midnight), a ticket, a remark and a carry-over.
inline void FillFullMonth(TimeStore& store, int year, int month)
{
    MonthData& data = store.MutableMonth(year, month);
    for (int k = 0; k < kRowCount; ++k) {
        const auto row = static_cast<std::size_t>(k);
        const double starts[3] = {6, 12.5, 21};
        for (int p = 0; p < 3; ++p) {
            data.data[row][static_cast<std::size_t>(2 * p)] = {(starts[p] + (k % 7) / 4.0) / 24, 0, 1, 0};
            data.data[row][static_cast<std::size_t>(2 * p + 1)] = {(starts[p] + 4 + (k % 5) / 4.0) / 24, 0, 1, 0};
        }
        data.data[row][1].rowShown = 1;
        data.tickets[row].isSet = 1;
        data.tickets[row].SetText("T-" + std::to_string(k % 12));
        data.remarks[row].isSet = 1;
        data.remarks[row].SetText(k % 2 ? "+12,50" : "Besprechung");
    }
    store.SetCarryOverHours(year, month, 3.5);
}

// Every month of 2000..2100 full, built once per benchmark program.
inline const TimeStore& EveryMonthFull()
{
    static const TimeStore store = [] {
        TimeStore s;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                FillFullMonth(s, y, m);
        return s;
    }();
    return store;
}
