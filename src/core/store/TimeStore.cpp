#include "store/TimeStore.h"

#include "store/StoreJournal.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

const MonthData& EmptyMonth()
{
    static const MonthData empty{};
    return empty;
}

void CheckRow(int row, int column)
{
    assert(row >= 0 && row < kRowCount);
    assert(column >= 0 && column < kTimeColumns);
    (void)row;
    (void)column;
}

// The store sits below the holiday calendar, so it keeps its own month length.
int DaysOfMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::uint64_t NextRevision()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

TimeStore::TimeStore() = default;

TimeStore::~TimeStore()
{
    FreeMonths();
}

TimeStore::TimeStore(const TimeStore& other)
{
    *this = other;
}

TimeStore& TimeStore::operator=(const TimeStore& other)
{
    if (this == &other)
        return *this;
    Clear();
    for (std::size_t i = 0; i < m_months.size(); ++i) {
        const MonthData* from = other.m_months[i];
        if (!from)
            continue;
        MonthData* to = m_months[i] = new (m_arena.Allocate(sizeof(MonthData))) MonthData();
        to->data = from->data;
        // The copy's texts go into one block per column, as a reader's do.
        for (const bool remarks : {true, false}) {
            const auto& texts = remarks ? from->remarks : from->tickets;
            auto& copies = remarks ? to->remarks : to->tickets;
            std::size_t total = 0;
            for (const TextCell& text : texts)
                total += text.Text().size();
            char* out = total > 0 ? NewTextBlock(total) : nullptr;
            for (std::size_t k = 0; k < texts.size(); ++k) {
                const std::string_view text = texts[k].Text();
                copies[k].isSet = texts[k].isSet;
                if (text.empty())
                    continue;
                std::memcpy(out, text.data(), text.size());
                PlaceText(copies[k], out, text.size());
                out += text.size();
            }
        }
    }
    m_carryOverHours = other.m_carryOverHours;
    m_revisions = other.m_revisions;
    return *this;
}

TimeStore::TimeStore(TimeStore&& other) noexcept
    : m_months(std::exchange(other.m_months, {})),
      m_revisions(std::exchange(other.m_revisions, {})),
      m_carryOverHours(other.m_carryOverHours),
      m_arena(std::move(other.m_arena))
{
    other.m_carryOverHours.fill(0.0);
}

TimeStore& TimeStore::operator=(TimeStore&& other) noexcept
{
    if (this != &other) {
        FreeMonths();
        m_months = std::exchange(other.m_months, {});
        m_revisions = std::exchange(other.m_revisions, {});
        m_carryOverHours = other.m_carryOverHours;
        other.m_carryOverHours.fill(0.0);
        m_arena = std::move(other.m_arena);
    }
    return *this;
}

void TimeStore::FreeMonths()
{
    // Cells may still own texts set after the read.
    for (MonthData*& m : m_months) {
        if (m)
            m->~MonthData();
        m = nullptr;
    }
    m_revisions.fill(0);
    m_arena.Release();
}

char* TimeStore::NewTextBlock(std::size_t size)
{
    return static_cast<char*>(m_arena.Allocate(size));
}

void TimeStore::PlaceText(TextCell& cell, char* bytes, std::size_t length)
{
    assert(length <= TextCell::kMaxLength);
    cell.Release();
    cell.m_bytes = length > 0 ? bytes : nullptr;
    cell.m_length = cell.m_capacity = static_cast<std::uint8_t>(length);
}

int TimeStore::MonthIndex(int year, int month)
{
    assert(year >= kFirstYear && year <= kLastYear);
    assert(month >= 1 && month <= 12);
    return (year - kFirstYear) * 12 + (month - 1);
}

const MonthData* TimeStore::Month(int year, int month) const
{
    return m_months[static_cast<std::size_t>(MonthIndex(year, month))];
}

MonthData& TimeStore::MutableMonth(int year, int month)
{
    const auto index = static_cast<std::size_t>(MonthIndex(year, month));
    auto& slot = m_months[index];
    if (!slot)
        slot = new (m_arena.Allocate(sizeof(MonthData))) MonthData();
    m_revisions[index] = NextRevision();
    return *slot;
}

std::uint64_t TimeStore::MonthRevision(int year, int month) const
{
    return m_revisions[static_cast<std::size_t>(MonthIndex(year, month))];
}

const TimeCell& TimeStore::Data(int year, int month, int row, int column) const
{
    CheckRow(row, column);
    const MonthData* m = Month(year, month);
    return (m ? *m : EmptyMonth()).data[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

TimeCell& TimeStore::MutableData(int year, int month, int row, int column)
{
    CheckRow(row, column);
    if (m_journal)
        m_journal->Note(*this, {year, month, row, column});
    return MutableMonth(year, month).data[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::array<TimeCell, kTimeColumns>& TimeStore::MutableRow(int year, int month, int row)
{
    CheckRow(row, 0);
    if (m_journal)
        for (int column = 0; column < kTimeColumns; ++column)
            m_journal->Note(*this, {year, month, row, column});
    return MutableMonth(year, month).data[static_cast<std::size_t>(row)];
}

const TextCell& TimeStore::Remark(int year, int month, int row) const
{
    CheckRow(row, 0);
    const MonthData* m = Month(year, month);
    return (m ? *m : EmptyMonth()).remarks[static_cast<std::size_t>(row)];
}

TextCell& TimeStore::MutableRemark(int year, int month, int row)
{
    CheckRow(row, 0);
    if (m_journal)
        m_journal->Note(*this, {year, month, row, kRemarkColumn});
    return MutableMonth(year, month).remarks[static_cast<std::size_t>(row)];
}

const TextCell& TimeStore::Ticket(int year, int month, int row) const
{
    CheckRow(row, 0);
    const MonthData* m = Month(year, month);
    return (m ? *m : EmptyMonth()).tickets[static_cast<std::size_t>(row)];
}

TextCell& TimeStore::MutableTicket(int year, int month, int row)
{
    CheckRow(row, 0);
    if (m_journal)
        m_journal->Note(*this, {year, month, row, kTicketColumn});
    return MutableMonth(year, month).tickets[static_cast<std::size_t>(row)];
}

double TimeStore::CarryOverHours(int year, int month) const
{
    return m_carryOverHours[static_cast<std::size_t>(MonthIndex(year, month))];
}

void TimeStore::SetCarryOverHours(int year, int month, double hours)
{
    if (m_journal)
        m_journal->Note(*this, {year, month, 0, kCarryOverColumn});
    m_carryOverHours[static_cast<std::size_t>(MonthIndex(year, month))] = hours;
}

bool TimeStore::IsRowShown(int year, int month, int row) const
{
    CheckRow(row, 0);
    if (row / kRowsPerDay >= DaysOfMonth(year, month))
        return false;
    return ::IsRowShown(Month(year, month), row);
}

void TimeStore::Clear()
{
    assert(!m_journal || !m_journal->Active());
    FreeMonths();
    m_carryOverHours.fill(0.0);
}

std::size_t TimeStore::MemoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_arena.UsedBytes();
    for (const MonthData* m : m_months)
        if (m) {
            for (const TextCell& t : m->remarks)
                bytes += t.HeapBytes();
            for (const TextCell& t : m->tickets)
                bytes += t.HeapBytes();
        }
    return bytes;
}

namespace {

bool SameCell(const TimeCell& a, const TimeCell& b)
{
    // Bitwise on time, so that NaN payloads and -0.0 compare as stored.
    return std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && a.rowShown == b.rowShown && a.isSet == b.isSet &&
           a.code == b.code;
}

bool SameText(const TextCell& a, const TextCell& b)
{
    return a.isSet == b.isSet && a.Text() == b.Text();
}

}  // namespace

bool operator==(const TimeStore& a, const TimeStore& b)
{
    // Bitwise on the carry-over too.
    if (std::memcmp(a.m_carryOverHours.data(), b.m_carryOverHours.data(), sizeof a.m_carryOverHours) != 0)
        return false;
    for (std::size_t i = 0; i < a.m_months.size(); ++i) {
        if (!a.m_months[i] && !b.m_months[i])
            continue;
        const MonthData& ma = a.m_months[i] ? *a.m_months[i] : EmptyMonth();
        const MonthData& mb = b.m_months[i] ? *b.m_months[i] : EmptyMonth();
        for (std::size_t k = 0; k < kRowCount; ++k) {
            for (std::size_t c = 0; c < kTimeColumns; ++c)
                if (!SameCell(ma.data[k][c], mb.data[k][c]))
                    return false;
            if (!SameText(ma.remarks[k], mb.remarks[k]) || !SameText(ma.tickets[k], mb.tickets[k]))
                return false;
        }
    }
    return true;
}
