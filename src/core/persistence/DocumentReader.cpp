#include "persistence/DocumentReader.h"

#include "persistence/ByteReader.h"
#include "persistence/detail/FileFormat.h"
#include "settings/FontSetting.h"
#include "text/Win1252.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

using namespace detail;

namespace {

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The reader plus the name of the section it is in, for the message.
struct Context {
    ByteReader& reader;
    const char* section = "Kennung";

    void Enter(const char* name)
    {
        if (!reader.Failed())
            section = name;
    }
};

bool ReadFlag(ByteReader& r)
{
    return r.ReadByte() != 0;
}

double ReadTime(ByteReader& r)
{
    return TimeOfDay(r.ReadDouble());
}

std::uint32_t ReadColour(ByteReader& r)
{
    return static_cast<std::uint32_t>(r.ReadInt32());
}

// Reads the count of a wide string and checks it against the bytes left.
bool ReadCount(ByteReader& r, std::int32_t& count)
{
    count = r.ReadInt32();
    if (r.Failed())
        return false;
    if (count < 0) {
        r.Fail("ein Text hat eine negative Länge");
        return false;
    }
    if (2 * static_cast<std::uint64_t>(count) > r.BytesLeft()) {
        r.Fail("sie endet mitten in einem Text");
        return false;
    }
    return true;
}

// A wide string of the store, converted to Windows-1252 and cut to 255 bytes.
// Streams through the buffer straight into the cell, without a temporary text.
bool ReadStoreText(ByteReader& r, TTextCell& cell)
{
    std::int32_t count = 0;
    if (!ReadCount(r, count))
        return false;
    // Surrogate pairs only shrink the text, so count is an upper bound.
    cell.BeginText(static_cast<std::size_t>(count));
    const auto put = [&cell](char c) { cell.Append(c); };
    bool pendingHigh = false;
    auto left = static_cast<std::size_t>(count);
    while (left > 0) {
        const std::size_t units = std::min(left, ByteReader::kBufferSize / 2);
        const std::byte* p = r.Take(units * 2);
        if (!p)
            return false;
        for (std::size_t i = 0; i < units; ++i) {
            const auto u = ByteReader::LoadU16(p + 2 * i);
            if (pendingHigh) {
                pendingHigh = false;
                put('?');  // a pair is one character, a lone high surrogate too
                if (IsLowSurrogate(u))
                    continue;
            }
            if (IsHighSurrogate(u))
                pendingHigh = true;
            else
                put(UnicodeToWin1252Byte(u));
        }
        left -= units;
    }
    if (pendingHigh)
        put('?');
    return true;
}

void ReadTicks(ByteReader& r, TSettings& s, int count)
{
    for (int i = 0; i < count; ++i)
        s.holidayTicks[static_cast<std::size_t>(i)] = ReadFlag(r);
}

// Sections 2 to 8, the same in both layouts.
void ReadSections2To8(Context& ctx, TSettings& s)
{
    ByteReader& r = ctx.reader;
    ctx.Enter("Schriftart Tabelle");
    ReadFontRecord(r, s.fonts.table);
    ctx.Enter("Schriftart Überschrift");
    ReadFontRecord(r, s.fonts.title);
    ctx.Enter("Einstellungen");
    for (double* field : {&s.pay.sickDayHours, &s.pay.vacationDayHours, &s.pay.freeDayHours, &s.pay.hourlyWage,
                          &s.pay.holidayFactor, &s.pay.sundayFactor, &s.pay.saturdayFactor, &s.pay.shift1Factor,
                          &s.pay.shift2Factor, &s.pay.shift3Factor, &s.layout.marginMm, &s.layout.cellMarginMm})
        *field = r.ReadDouble();
    ctx.Enter("Währung");
    ReadWideString(r, s.currency);
    ctx.Enter("Name");
    ReadWideString(r, s.name);
    ctx.Enter("Farben");
    s.colours.weekday = ReadColour(r);
    s.colours.weekend = ReadColour(r);
    s.colours.holiday = ReadColour(r);
    s.colours.titleRow = ReadColour(r);
    ctx.Enter("Feiertage");
    ReadTicks(r, s, kOldTickCount);
}

void ReadSection9(Context& ctx, TSettings& s)
{
    ByteReader& r = ctx.reader;
    ctx.Enter("Pause Montag und Überstunden");
    s.breaks[0] = ReadTime(r);
    s.overtime.daily.enabled = ReadFlag(r);
    s.overtime.holiday.enabled = ReadFlag(r);
    s.overtime.monthly.enabled = ReadFlag(r);
    for (double* field :
         {&s.overtime.daily.thresholdHours, &s.overtime.holiday.thresholdHours, &s.overtime.monthly.thresholdHours,
          &s.overtime.daily.factor, &s.overtime.holiday.factor, &s.overtime.monthly.amountPerHour})
        *field = r.ReadDouble();
}

void ReadSection10(Context& ctx, TSettings& s)
{
    ctx.Enter("EUR Spalte");
    s.layout.hideCurrency = ReadFlag(ctx.reader);
}

void ReadSection11(Context& ctx, TSettings& s)
{
    ctx.Enter("Pausen");
    for (double* field : {&s.breaks[1], &s.breaks[2], &s.breaks[3], &s.breaks[4], &s.breaks[5], &s.breaks[6]})
        *field = ReadTime(ctx.reader);
}

// Section 14: per month a flag, then 310 rows of 6 cells; time and code only
// behind a set isset byte. A month is allocated only for a non-empty cell.
void ReadTimeBlock(Context& ctx, TimeStore& store)
{
    ByteReader& r = ctx.reader;
    ctx.Enter("Zeiten");
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ReadByte() == 0)
                continue;
            MonthData* month = nullptr;
            for (std::size_t k = 0; k < kRowCount; ++k) {
                for (std::size_t c = 0; c < kTimeColumns; ++c) {
                    const std::byte* flags = r.Take(2);
                    if (!flags)
                        return;
                    const bool rowshown = flags[0] != std::byte{0};
                    const bool isset = flags[1] != std::byte{0};
                    TTimeCell cell{0.0, rowshown, isset, 0};
                    if (isset) {
                        const std::byte* p = r.Take(12);
                        if (!p)
                            return;
                        cell.time = ByteReader::LoadDouble(p);
                        cell.code = static_cast<std::int32_t>(ByteReader::LoadU32(p + 8));
                    }
                    if (!rowshown && !isset)
                        continue;
                    if (!month)
                        month = &store.MutableMonth(y, m);
                    month->data[k][c] = cell;
                }
            }
        }
    }
}

// Sections 15 and 16: per month a flag, then 310 entries, each an isset byte
// and, behind a set one, the text as a wide string.
void ReadTextBlock(Context& ctx, TimeStore& store, bool remarks)
{
    ByteReader& r = ctx.reader;
    ctx.Enter(remarks ? "Bemerkungen" : "Tickets");
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ReadByte() == 0)
                continue;
            for (int k = 0; k < kRowCount; ++k) {
                if (r.ReadByte() == 0)
                    continue;
                if (r.Failed())
                    return;
                TTextCell& cell = remarks ? store.MutableData2(y, m, k) : store.MutableData3(y, m, k);
                cell.isset = 1;
                if (!ReadStoreText(r, cell))
                    return;
            }
        }
    }
}

// Sections 17 to 28, the same in both layouts, each behind an end test.
void ReadSections17To28(Context& ctx, Document& doc)
{
    ByteReader& r = ctx.reader;
    TSettings& s = doc.settings;
    ctx.Enter("Zeige Urlaubstage");
    if (!r.AtEnd())
        s.showDayCounts = ReadFlag(r);
    ctx.Enter("Überstunden abziehen");
    if (!r.AtEnd())
        s.overtime.deductShortfall = ReadFlag(r);
    ctx.Enter("Jahresurlaub");
    if (!r.AtEnd())
        s.vacationDaysPerYear = r.ReadDouble();
    ctx.Enter("Samstag und Sonntag");
    if (!r.AtEnd()) {
        s.overtime.saturday.enabled = ReadFlag(r);
        s.overtime.sunday.enabled = ReadFlag(r);
        for (double* field : {&s.overtime.saturday.thresholdHours, &s.overtime.sunday.thresholdHours,
                              &s.overtime.saturday.factor, &s.overtime.sunday.factor})
            *field = r.ReadDouble();
    }
    ctx.Enter("Drucker");
    // The printer takes the codes only when both sections are there.
    if (!r.AtEnd()) {
        const std::int32_t paperSize = r.ReadInt32();
        if (!r.AtEnd()) {
            const std::int32_t orientation = r.ReadInt32();
            if (!r.Failed())
                doc.printer = PrinterCodes{paperSize, orientation};
        }
    }
    ctx.Enter("Zeitausgleich");
    if (!r.AtEnd())
        s.timeCompensation = ReadFlag(r);
    ctx.Enter("Feiertage");
    if (!r.AtEnd())
        ReadTicks(r, s, kHolidayCount);
    ctx.Enter("Übertrag");
    if (!r.AtEnd()) {
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                doc.store.SetUeberdata(y, m, r.ReadDouble());
    }
    ctx.Enter("Nachtstunden");
    if (!r.AtEnd()) {
        s.night.enabled = ReadFlag(r);
        s.night.start = ReadTime(r);
        s.night.end = ReadTime(r);
        s.night.factor = r.ReadDouble();
    }
    ctx.Enter("Markierungen");
    if (!r.AtEnd()) {
        s.marks.blue.enabled = ReadFlag(r);
        s.marks.green.enabled = ReadFlag(r);
        s.marks.blue.hours = r.ReadInt32();
        s.marks.green.hours = r.ReadInt32();
    }
    ctx.Enter("Nachtzuschlag");
    if (!r.AtEnd())
        s.night.notOnHolidays = ReadFlag(r);
}

void ReadCurrentLayout(Context& ctx, Document& doc)
{
    ByteReader& r = ctx.reader;
    TSettings& s = doc.settings;
    ReadSections2To8(ctx, s);
    if (!r.AtEnd())
        ReadSection9(ctx, s);
    if (!r.AtEnd())
        ReadSection10(ctx, s);
    if (!r.AtEnd())
        ReadSection11(ctx, s);
    if (!r.AtEnd()) {
        ctx.Enter("Kopfzeile");
        ReadWideString(r, s.layout.headerLine);
        ctx.Enter("Schriftart Kopfzeile");
        ReadFontRecord(r, s.fonts.header);
    }
    ctx.Enter("Summenformat");
    if (!r.AtEnd())
        s.layout.sumAsHoursMinutes = ReadFlag(r);
    ReadTimeBlock(ctx, doc.store);
    ReadTextBlock(ctx, doc.store, true);
    ReadTextBlock(ctx, doc.store, false);
    ReadSections17To28(ctx, doc);
}

// The old layout holds one row per day; each day's cells and its
// "Bemerkungen" go to the day's first row. The texts go straight into the
// fresh staging store, so nothing of an earlier old-layout read can leak in.
void ReadOldLayout(Context& ctx, Document& doc)
{
    ByteReader& r = ctx.reader;
    TimeStore& store = doc.store;
    ctx.Enter("Zeiten im alten Format");
    if (!r.Rewind()) {
        r.Fail("sie lässt sich nicht erneut lesen");
        return;
    }
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= kOldDays; ++d) {
                for (int c = 0; c < kTimeColumns; ++c) {
                    const std::byte* p = r.Take(kOldCellBytes);
                    if (!p)
                        return;
                    const double time = ByteReader::LoadDouble(p);
                    const bool isset = p[8] != std::byte{0};
                    const auto code = static_cast<std::int32_t>(ByteReader::LoadU32(p + 12));
                    if (!isset && code == 0 && ByteReader::LoadU32(p) == 0 && ByteReader::LoadU32(p + 4) == 0)
                        continue;
                    store.MutableData(y, m, (d - 1) * kRowsPerDay, c) = TTimeCell{time, 0, isset, code};
                }
            }
        }
    }
    ReadSections2To8(ctx, doc.settings);
    if (!r.AtEnd()) {
        ReadSection9(ctx, doc.settings);
        ctx.Enter("Bemerkungen im alten Format");
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            for (int m = 1; m <= 12; ++m) {
                for (int d = 1; d <= kOldDays; ++d) {
                    const std::byte* p = r.Take(kOldTextBytes);
                    if (!p)
                        return;
                    const auto length = static_cast<std::size_t>(p[1]);
                    if (p[0] == std::byte{0} && length == 0)
                        continue;
                    TTextCell& cell = store.MutableData2(y, m, (d - 1) * kRowsPerDay);
                    cell.isset = p[0] != std::byte{0};
                    cell.SetText({reinterpret_cast<const char*>(p + 2), length});
                }
            }
        }
    }
    if (!r.AtEnd())
        ReadSection10(ctx, doc.settings);
    if (!r.AtEnd())
        ReadSection11(ctx, doc.settings);
    ReadSections17To28(ctx, doc);
}

std::string Damaged(const std::string& reason)
{
    return "Die Datei ist beschädigt: " + reason + ".";
}

}  // namespace

double TimeOfDay(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    // A negative date still carries its time of day as a positive fraction.
    const double fraction = std::fabs(value - std::trunc(value));
    return fraction < 1.0 ? fraction : 0.0;
}

bool ReadWideString(ByteReader& reader, std::u16string& text)
{
    std::int32_t count = 0;
    if (!ReadCount(reader, count))
        return false;
    std::u16string result(static_cast<std::size_t>(count), u'\0');
    std::size_t done = 0;
    while (done < result.size()) {
        const std::size_t units = std::min(result.size() - done, ByteReader::kBufferSize / 2);
        const std::byte* p = reader.Take(units * 2);
        if (!p)
            return false;
        for (std::size_t i = 0; i < units; ++i)
            result[done + i] = ByteReader::LoadU16(p + 2 * i);
        done += units;
    }
    text = std::move(result);
    return true;
}

bool ReadFontRecord(ByteReader& reader, FontSetting& font)
{
    constexpr std::uint64_t kHead = 6;   // character set, colour, name length
    constexpr std::uint64_t kTail = 10;  // pitch, pixels per inch, size, style
    if (reader.Failed())
        return false;
    if (reader.BytesLeft() < kHead) {
        reader.Fail("sie endet mitten in einer Schriftart");
        return false;
    }
    FontSetting result;
    result.charset = reader.ReadByte();
    result.color = static_cast<std::uint32_t>(reader.ReadInt32());
    const std::size_t nameLength = reader.ReadByte();
    if (reader.BytesLeft() < 2 * nameLength + kTail) {
        reader.Fail("sie endet mitten in einer Schriftart");
        return false;
    }
    result.name.resize(nameLength);
    const std::byte* p = reader.Take(2 * nameLength);
    for (std::size_t i = 0; i < nameLength; ++i)
        result.name[i] = ByteReader::LoadU16(p + 2 * i);
    result.pitch = reader.ReadByte();
    // The resolution comes first: the size in points is meant at that resolution.
    result.pixelsPerInch = reader.ReadInt32();
    result.size = reader.ReadInt32();
    result.style = reader.ReadByte();
    if (reader.Failed())
        return false;
    font = std::move(result);
    return true;
}

ReadResult ReadDocument(ByteSource& source, Document& doc)
{
    try {
        ByteReader reader(source);
        Context ctx{reader};
        const std::byte* head = reader.Take(8);
        if (!head)
            return {ReadStatus::Damaged, Damaged("sie ist kürzer als 8 Bytes")};
        const double marker = ByteReader::LoadDouble(head);
        if (marker == kRefusedMarkerA || marker == kRefusedMarkerB)
            return {ReadStatus::RefusedMarker, "Die Datei hat ein Format, das dieses Programm nicht lesen kann."};

        Document staging{doc.settings, TimeStore{}, doc.printer};
        if (marker == kCurrentMarker)
            ReadCurrentLayout(ctx, staging);
        else
            ReadOldLayout(ctx, staging);
        if (reader.Failed())
            return {ReadStatus::Damaged, Damaged(reader.Failure() + " (Abschnitt „" + ctx.section + "“)")};
        doc = std::move(staging);
        return {ReadStatus::Read, {}};
    } catch (const std::bad_alloc&) {
        return {ReadStatus::Damaged, "Für die Datei reicht der Arbeitsspeicher nicht."};
    } catch (const std::exception& e) {
        return {ReadStatus::Damaged, Damaged(e.what())};
    }
}
