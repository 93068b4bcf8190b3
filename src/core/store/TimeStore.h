#pragma once

#include "store/TextCell.h"
#include "store/TimeCell.h"
#include "store/detail/StoreArena.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class StoreJournal;

// Index ranges of the store: years 2000..2100, months 1..12, rows 0..309
// (ten per day, day d owns rows 10(d-1)..10(d-1)+9), time columns 0..5.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2100;
constexpr int kYearCount = kLastYear - kFirstYear + 1;
constexpr int kMonthCount = kYearCount * 12;  // 1,212
constexpr int kRowCount = 310;
constexpr int kRowsPerDay = 10;
constexpr int kTimeColumns = 6;
constexpr int kTicketColumn = 6;  // MonthData::tickets
constexpr int kRemarkColumn = 7;  // MonthData::remarks

// All cells of one month, allocated on the month's first write.
struct MonthData {
    std::array<std::array<TimeCell, kTimeColumns>, kRowCount> data{};
    std::array<TextCell, kRowCount> remarks{};  // "Bemerkungen", column 7
    std::array<TextCell, kRowCount> tickets{};  // "Ticket", column 6
};

// Row k of a month's block is shown when it is a day's first row or its
// cell 1 has rowShown set; nullptr is a month nothing was written to.
inline bool IsRowShown(const MonthData* month, int row)
{
    return row % kRowsPerDay == 0 || (month && month->data[static_cast<std::size_t>(row)][1].rowShown == 1);
}

// The time sheet of all 1,212 months, held sparsely: reading a month that was
// never written gives zeros, writing allocates it. The carry-over of overtime is in hours.
// An index outside the ranges above is a programming error (assert).
// Month blocks and the text blocks of a reader come from one arena of the
// store and are given back together by Clear.
class TimeStore {
public:
    TimeStore();
    TimeStore(const TimeStore& other);
    TimeStore& operator=(const TimeStore& other);
    // A move leaves the source empty; a journal stays with the store it was
    // given to.
    TimeStore(TimeStore&& other) noexcept;
    TimeStore& operator=(TimeStore&& other) noexcept;
    ~TimeStore();

    const TimeCell& Data(int year, int month, int row, int column) const;
    TimeCell& MutableData(int year, int month, int row, int column);
    // The six time cells of a row, for a change that spans the row.
    std::array<TimeCell, kTimeColumns>& MutableRow(int year, int month, int row);
    const TextCell& Remark(int year, int month, int row) const;
    TextCell& MutableRemark(int year, int month, int row);
    const TextCell& Ticket(int year, int month, int row) const;
    TextCell& MutableTicket(int year, int month, int row);

    double CarryOverHours(int year, int month) const;
    void SetCarryOverHours(int year, int month, double hours);

    // The month's block, or nullptr while nothing was written to it.
    const MonthData* Month(int year, int month) const;
    // For filling a store wholesale: its journal is not told.
    MonthData& MutableMonth(int year, int month);
    // Changes with every write access to the month's block; 0 while it has
    // none. Numbers are unique in the process, so equal numbers of any two
    // stores mean equal blocks, and what was read of a month can be kept.
    std::uint64_t MonthRevision(int year, int month) const;

    // Every Mutable* call and SetCarryOverHours tells `journal` first; nullptr:
    // none. The journal must outlive its use here.
    void SetJournal(StoreJournal* journal) { m_journal = journal; }

    // IsRowShown of the month's block, and false for a row of a day the
    // month does not have.
    bool IsRowShown(int year, int month, int row) const;

    // Sets every cell, text and carry-over to zero and frees the months.
    void Clear();

    // For a reader filling many texts at once: a block of `size` bytes that
    // lives until Clear, handed out to cells of this store with PlaceText.
    char* NewTextBlock(std::size_t size);
    // Points `cell` at `length` bytes (at most 255) of such a block.
    static void PlaceText(TextCell& cell, char* bytes, std::size_t length);

    // Bytes held by the store, the month blocks included.
    std::size_t MemoryBytes() const;

    static int MonthIndex(int year, int month);

private:
    friend bool operator==(const TimeStore& a, const TimeStore& b);

    void FreeMonths();

    std::array<MonthData*, kMonthCount> m_months{};
    std::array<std::uint64_t, kMonthCount> m_revisions{};
    std::array<double, kMonthCount> m_carryOverHours{};
    detail::StoreArena m_arena;
    StoreJournal* m_journal = nullptr;
};

bool operator==(const TimeStore& a, const TimeStore& b);
