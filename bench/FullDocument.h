/*
 * Builds the largest document the benchmarks save and load on the first call and returns that same
 * instance on every later one. As a function-local static it is constructed once, thread-safely,
 * and lives until the program ends.
 */
#pragma once

#include "persistence/Document.h"

// Every month of 2000..2100: all 310 rows with 6 set cells, a ticket and a
// remark of 20 characters each; about 65 MB as a file.
inline const Document& FullDocument()
{
    static const Document doc = [] {
        Document d;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m) {
                MonthData& month = d.store.MutableMonth(y, m);
                for (int k = 0; k < kRowCount; ++k) {
                    for (int c = 0; c < kTimeColumns; ++c)
                        month.data[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = {(7.0 + c) / 24, 1, 1,
                                                                                                0};
                    TextCell& remark = month.remarks[static_cast<std::size_t>(k)];
                    remark.isSet = 1;
                    remark.SetText("Besprechung \xC4nderung");  // 20 characters
                    TextCell& ticket = month.tickets[static_cast<std::size_t>(k)];
                    ticket.isSet = 1;
                    ticket.SetText("TICKET-2024-000123-X");
                }
                d.store.SetCarryOverHours(y, m, 1.5);
            }
        return d;
    }();
    return doc;
}
