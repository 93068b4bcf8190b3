#include "persistence/DocumentReader.h"

#include "persistence/ByteReader.h"
#include "persistence/detail/ExtensionBlock.h"
#include "persistence/detail/FileFormat.h"
#include "persistence/detail/SettingCodec.h"
#include "settings/FontSetting.h"
#include "settings/SettingDeclarations.h"
#include "text/Win1252.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <span>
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

// A NaN or an infinity would spoil every total computed from it; our writer
// never writes one, so a file that holds one is damaged.
bool CheckFinite(ByteReader& r, double value)
{
    if (std::isfinite(value))
        return true;
    r.Fail("eine Zahl ist unendlich oder keine Zahl");
    return false;
}

// Finite numbers beyond what any writer of the format could store are damage
// too: they would overflow every sum made of them. A typed time is a fraction
// of one day; the carry-over dialog takes two signed 32-bit whole numbers,
// hours and minutes, so its hours stay within 2^31 · (1 + 1/60).
constexpr double kMaxCellTimeDays = 100;
constexpr double kMaxCarryOverHours = 2.2e9;

bool CheckWithin(ByteReader& r, double value, double limit, const char* what)
{
    if (!CheckFinite(r, value))
        return false;
    if (std::fabs(value) <= limit)
        return true;
    r.Fail(std::string(what) + " liegt außerhalb jedes möglichen Bereichs");
    return false;
}

bool CheckCellTime(ByteReader& r, double days)
{
    return CheckWithin(r, days, kMaxCellTimeDays, "eine Zeit");
}

double ReadNumber(ByteReader& r)
{
    const double value = r.ReadDouble();
    CheckFinite(r, value);
    return value;
}

double ReadTime(ByteReader& r)
{
    return TimeOfDay(ReadNumber(r));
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

// Enough UTF-16 units for 255 characters: each character takes at most two.
constexpr std::size_t kStoreTextUnits = 2 * TextCell::kMaxLength + 2;

// Converts `count` UTF-16LE units to Windows-1252 into `out` (room for 255),
// a surrogate pair or a lone surrogate to "?"; returns the bytes written.
std::size_t ConvertText(const std::byte* units, std::size_t count, char* out)
{
    // Latin-1 but its C1 controls stays as it is in Windows-1252: the common
    // case by far, taken four units at a time as long as it lasts.
    const std::size_t latin = std::min(count, TextCell::kMaxLength);
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLanes = 0x0001000100010001u;
        for (; i + 4 <= latin; i += 4) {
            std::uint64_t four;
            std::memcpy(&four, units + 2 * i, sizeof four);
            // A lane whose low byte is 0x80..0x9F becomes 0 here.
            const std::uint64_t c1 = (four & (0xE0 * kLanes)) ^ (0x80 * kLanes);
            if ((four & (0xFF00 * kLanes)) != 0 || ((c1 - kLanes) & ~c1 & (0x8000 * kLanes)) != 0)
                break;
            const auto bytes = static_cast<std::uint32_t>((four & 0xFF) | (four >> 8 & 0xFF00) |
                                                          (four >> 16 & 0xFF0000) | (four >> 24 & 0xFF000000));
            std::memcpy(out + i, &bytes, sizeof bytes);
        }
    }
    for (; i < latin; ++i) {
        const char16_t u = ByteReader::LoadU16(units + 2 * i);
        if (u > 0xFF || (u & 0xE0) == 0x80)
            break;
        out[i] = static_cast<char>(u);
    }
    if (i == latin)
        return latin;
    std::size_t length = i;
    while (i < count && length < TextCell::kMaxLength) {
        const char16_t u = ByteReader::LoadU16(units + 2 * i);
        ++i;
        if (IsHighSurrogate(u)) {
            // A pair is one character, a lone high surrogate too.
            out[length++] = '?';
            if (i < count && IsLowSurrogate(ByteReader::LoadU16(units + 2 * i)))
                ++i;
            continue;
        }
        out[length++] = UnicodeToWin1252Byte(u);
    }
    return length;
}

// A wide string of the store into `cell`, converted and cut to 255 bytes;
// the cell gets a block of its own. For entries that do not fit the window.
bool ReadStoreText(ByteReader& r, TextCell& cell)
{
    std::int32_t count = 0;
    if (!ReadCount(r, count))
        return false;
    const std::size_t units = std::min(static_cast<std::size_t>(count), kStoreTextUnits);
    const std::byte* p = r.Take(2 * units);
    if (!p)
        return false;
    char text[TextCell::kMaxLength];
    cell.SetText({text, ConvertText(p, units, text)});
    r.Skip(2 * (static_cast<std::uint64_t>(count) - units));
    return !r.Failed();
}

// The own holidays: a count, then per holiday its name, rule, years and
// tick. A rule that yields no date makes the list damaged.
void ReadOwnHolidays(ByteReader& r, OwnHolidays& holidays)
{
    const std::int32_t count = r.ReadInt32();
    // Each takes at least 20 bytes; a count beyond the bytes left is damage.
    if (count < 0 || static_cast<std::uint64_t>(count) * 20 > r.BytesLeft()) {
        r.Fail("die Zahl der eigenen Feiertage ist ungültig");
        return;
    }
    OwnHolidays read(static_cast<std::size_t>(count));
    for (OwnHoliday& holiday : read) {
        if (!ReadWideString(r, holiday.name))
            return;
        const std::uint8_t kind = r.ReadByte();
        holiday.kind = static_cast<OwnHolidayKind>(kind);
        holiday.month = r.ReadByte();
        holiday.day = r.ReadByte();
        holiday.easterOffset = r.ReadInt32();
        holiday.firstYear = r.ReadInt32();
        holiday.lastYear = r.ReadInt32();
        holiday.ticked = ReadFlag(r);
        if (r.Failed())
            return;
        if (kind > static_cast<std::uint8_t>(OwnHolidayKind::OneDate) || !IsValidOwnHoliday(holiday)) {
            r.Fail("ein eigener Feiertag hat keine gültige Regel");
            return;
        }
    }
    holidays = std::move(read);
}

}  // namespace

// One setting as its declaration says, into `s`; a tick section holds
// `ticks` entries.
void detail::ReadSetting(ByteReader& r, const SettingDeclaration& setting, std::size_t ticks, Settings& s)
{
    switch (setting.encoding) {
        case SettingEncoding::Number:
            setting.Of<double>(s) = ReadNumber(r);
            break;
        case SettingEncoding::Time:
            setting.Of<double>(s) = ReadTime(r);
            break;
        case SettingEncoding::WholeNumber:
            setting.Of<std::int32_t>(s) = r.ReadInt32();
            break;
        case SettingEncoding::Flag:
            setting.Of<bool>(s) = ReadFlag(r);
            break;
        case SettingEncoding::Colour:
            setting.Of<std::uint32_t>(s) = ReadColour(r);
            break;
        case SettingEncoding::Text:
            ReadWideString(r, setting.Of<std::u16string>(s));
            break;
        case SettingEncoding::Font:
            ReadFontRecord(r, setting.Of<FontSetting>(s));
            break;
        case SettingEncoding::HolidayTicks: {
            HolidayTicks& entries = setting.Of<HolidayTicks>(s);
            for (std::size_t i = 0; i < ticks; ++i)
                entries[i] = ReadFlag(r);
            break;
        }
        case SettingEncoding::OwnHolidays:
            ReadOwnHolidays(r, setting.Of<OwnHolidays>(s));
            break;
    }
}

namespace {

void ReadSettingsSection(ByteReader& r, SettingsSection section, Settings& s)
{
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (SectionHolds(section, setting))
            ReadSetting(r, setting, TickSectionEntries(section), s);
}

// Per month a flag, then 310 rows of 6 cells; time and code only behind a
// set isSet byte. A month is allocated only for a non-empty cell. A month's
// cells are parsed in place, checked against the end of the view.
void ReadTimeBlock(ByteReader& r, TimeStore& store)
{
    constexpr std::size_t kMonthBytesAtMost = kRowCount * kTimeColumns * 14;
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ReadByte() == 0)
                continue;
            const std::span<const std::byte> bytes = r.Peek(kMonthBytesAtMost);
            const std::byte* p = bytes.data();
            const std::byte* const end = p + bytes.size();
            MonthData* month = nullptr;
            for (std::size_t k = 0; k < kRowCount; ++k) {
                for (std::size_t c = 0; c < kTimeColumns; ++c) {
                    if (end - p < 2) {
                        r.FailAtEnd();
                        return;
                    }
                    const bool rowShown = p[0] != std::byte{0};
                    const bool isSet = p[1] != std::byte{0};
                    p += 2;
                    if (!rowShown && !isSet)
                        continue;
                    TimeCell cell{0.0, rowShown, isSet, 0};
                    if (isSet) {
                        if (end - p < 12) {
                            r.FailAtEnd();
                            return;
                        }
                        cell.time = ByteReader::LoadDouble(p);
                        cell.code = static_cast<std::int32_t>(ByteReader::LoadU32(p + 8));
                        p += 12;
                        if (!CheckCellTime(r, cell.time))
                            return;
                    }
                    if (!month)
                        month = &store.MutableMonth(y, m);
                    month->data[k][c] = cell;
                }
            }
            r.Skip(static_cast<std::size_t>(p - bytes.data()));
        }
    }
}

// One month of a text block in place: walks the 310 entries of `bytes` once
// for their lengths, gives the month one block for all of them and converts
// into it. Returns the bytes used, or 0 when the entries do not all lie in
// `bytes` or a count is negative; then nothing was changed.
std::size_t PlaceMonthTexts(std::span<const std::byte> bytes, TimeStore& store, int year, int month, int column)
{
    const std::size_t size = bytes.size();
    const std::byte* b = bytes.data();
    std::size_t at = 0;
    std::size_t total = 0;
    bool any = false;
    for (int k = 0; k < kRowCount; ++k) {
        if (at >= size)
            return 0;
        if (b[at++] == std::byte{0})
            continue;
        if (size - at < 4)
            return 0;
        const auto count = static_cast<std::int32_t>(ByteReader::LoadU32(b + at));
        at += 4;
        if (count < 0 || 2 * static_cast<std::uint64_t>(count) > size - at)
            return 0;
        at += 2 * static_cast<std::size_t>(count);
        total += std::min(static_cast<std::size_t>(count), TextCell::kMaxLength);
        any = true;
    }
    if (!any)
        return at;
    MonthData& data = store.MutableMonth(year, month);
    auto& texts = column == kRemarkColumn ? data.remarks : data.tickets;
    char* out = store.NewTextBlock(total);
    at = 0;
    for (TextCell& cell : texts) {
        if (b[at++] == std::byte{0})
            continue;
        const auto count = static_cast<std::size_t>(ByteReader::LoadU32(b + at));
        at += 4;
        const std::size_t length = ConvertText(b + at, std::min(count, kStoreTextUnits), out);
        at += 2 * count;
        cell.isSet = 1;
        TimeStore::PlaceText(cell, out, length);
        out += length;
    }
    return at;
}

// "Bemerkungen" or "Ticket": per month a flag, then 310 entries, each an
// isSet byte and, behind a set one, the text as a wide string.
void ReadTextBlock(ByteReader& r, TimeStore& store, bool remarks)
{
    constexpr std::size_t kMonthBytesAtMost = kRowCount * (5 + 2 * TextCell::kMaxLength);
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ReadByte() == 0)
                continue;
            // A month as our writer writes it fits the view; anything longer
            // goes entry by entry below, each text with a block of its own.
            const int column = remarks ? kRemarkColumn : kTicketColumn;
            if (const std::size_t used = PlaceMonthTexts(r.Peek(kMonthBytesAtMost), store, y, m, column)) {
                r.Skip(used);
                continue;
            }
            for (int k = 0; k < kRowCount; ++k) {
                if (r.ReadByte() == 0)
                    continue;
                if (r.Failed())
                    return;
                TextCell& cell = remarks ? store.MutableRemark(y, m, k) : store.MutableTicket(y, m, k);
                cell.isSet = 1;
                if (!ReadStoreText(r, cell))
                    return;
            }
        }
    }
}

void ReadCarryOver(ByteReader& r, TimeStore& store)
{
    const std::byte* p = r.Take(kMonthCount * sizeof(double));
    for (int y = kFirstYear; p && y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m, p += sizeof(double)) {
            const double hours = ByteReader::LoadDouble(p);
            if (!CheckWithin(r, hours, kMaxCarryOverHours, "ein Übertrag"))
                return;
            store.SetCarryOverHours(y, m, hours);
        }
}

bool AllZero(std::span<const std::byte> bytes)
{
    static constexpr std::byte kZeros[4096]{};
    for (std::size_t at = 0; at < bytes.size(); at += sizeof kZeros)
        if (std::memcmp(bytes.data() + at, kZeros, std::min(sizeof kZeros, bytes.size() - at)) != 0)
            return false;
    return true;
}

// The 31 entries of a month of the old text block, into one block of the
// month's "Bemerkungen".
void PlaceOldMonthTexts(const std::byte* entries, TimeStore& store, int year, int month)
{
    std::size_t total = 0;
    bool any = false;
    for (int d = 0; d < kOldDays; ++d) {
        const std::byte* p = entries + static_cast<std::size_t>(d) * kOldTextBytes;
        total += static_cast<std::size_t>(p[1]);
        any = any || p[0] != std::byte{0} || p[1] != std::byte{0};
    }
    if (!any)
        return;
    MonthData& data = store.MutableMonth(year, month);
    char* out = store.NewTextBlock(total);
    for (int d = 0; d < kOldDays; ++d) {
        const std::byte* p = entries + static_cast<std::size_t>(d) * kOldTextBytes;
        const auto length = static_cast<std::size_t>(p[1]);
        if (p[0] == std::byte{0} && length == 0)
            continue;
        TextCell& cell = data.remarks[static_cast<std::size_t>(d * kRowsPerDay)];
        cell.isSet = p[0] != std::byte{0};
        std::memcpy(out, p + 2, length);
        TimeStore::PlaceText(cell, out, length);
        out += length;
    }
}

// The old layout holds one row per day; each day's cells go to the day's
// first row, straight into the fresh staging store.
void ReadOldTimeBlock(ByteReader& r, TimeStore& store)
{
    if (!r.Rewind()) {
        r.Fail("sie lässt sich nicht erneut lesen");
        return;
    }
    constexpr std::size_t kMonthCells = kOldDays * kTimeColumns;
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ZerosAhead() >= kMonthCells * kOldCellBytes) {
                r.Skip(kMonthCells * kOldCellBytes);
                continue;
            }
            const std::byte* month = r.Take(kMonthCells * kOldCellBytes);
            if (!month)
                return;
            if (AllZero({month, kMonthCells * kOldCellBytes}))
                continue;
            for (std::size_t i = 0; i < kMonthCells; ++i) {
                const std::byte* p = month + i * kOldCellBytes;
                const double time = ByteReader::LoadDouble(p);
                const bool isSet = p[8] != std::byte{0};
                const auto code = static_cast<std::int32_t>(ByteReader::LoadU32(p + 12));
                if (!isSet && code == 0 && ByteReader::LoadU32(p) == 0 && ByteReader::LoadU32(p + 4) == 0)
                    continue;
                // The time of a cleared cell is never read; only a set one must be a number.
                if (isSet && !CheckCellTime(r, time))
                    return;
                const auto day = static_cast<int>(i / kTimeColumns);
                const auto column = static_cast<int>(i % kTimeColumns);
                store.MutableData(y, m, day * kRowsPerDay, column) = TimeCell{time, 0, isSet, code};
            }
        }
    }
}

// Each day's "Bemerkungen" go to its first row. They go straight into the
// fresh staging store, so nothing of an earlier old-layout read can leak in.
void ReadOldRemarkBlock(ByteReader& r, TimeStore& store)
{
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if (r.ZerosAhead() >= kOldDays * kOldTextBytes) {
                r.Skip(kOldDays * kOldTextBytes);
                continue;
            }
            const std::byte* month = r.Take(kOldDays * kOldTextBytes);
            if (!month)
                return;
            if (!AllZero({month, kOldDays * kOldTextBytes}))
                PlaceOldMonthTexts(month, store, y, m);
        }
    }
}

// What of a layout a file held.
struct LayoutHeld {
    bool carryOver = false;
    bool last = false;  // the last part: nothing was cut off
};

// Walks the parts of a layout: those the file holds, in order, until the
// first failure. The marker has been read already. The settings go into
// `settings`, the rest into `doc`.
LayoutHeld ReadLayout(Context& ctx, std::span<const LayoutPart> layout, Settings& settings, Document& doc)
{
    ByteReader& r = ctx.reader;
    LayoutHeld held;
    bool previousRead = true;
    std::int32_t paperSize = 0;
    for (const LayoutPart& part : layout) {
        const bool read =
            part.presence == Presence::Always || (part.presence == Presence::IfMore ? !r.AtEnd() : previousRead);
        previousRead = read;
        held.last = read;
        if (!read)
            continue;
        ctx.Enter(part.title);
        switch (part.part) {
            case Part::Marker:
                break;
            case Part::Settings:
                ReadSettingsSection(r, part.section, settings);
                break;
            case Part::TimeBlock:
                ReadTimeBlock(r, doc.store);
                break;
            case Part::RemarkBlock:
            case Part::TicketBlock:
                ReadTextBlock(r, doc.store, part.part == Part::RemarkBlock);
                break;
            case Part::PaperSize:
                paperSize = r.ReadInt32();
                break;
            case Part::Orientation: {
                // The printer takes the codes only when both sections are there.
                const std::int32_t orientation = r.ReadInt32();
                if (!r.Failed())
                    doc.printer = PrinterCodes{paperSize, orientation};
                break;
            }
            case Part::CarryOver:
                ReadCarryOver(r, doc.store);
                held.carryOver = true;
                break;
            case Part::OldTimeBlock:
                ReadOldTimeBlock(r, doc.store);
                break;
            case Part::OldRemarkBlock:
                ReadOldRemarkBlock(r, doc.store);
                break;
        }
        if (r.Failed())
            return held;
    }
    return held;
}

std::string Damaged(const std::string& reason)
{
    return "Die Datei ist beschädigt: " + reason + ".";
}

// Longer than any extension block this program writes by far.
constexpr std::uint64_t kMaxExtensionBytes = std::uint64_t{64} << 20;

// What follows the last section of a file that holds them all: the extension
// block, read into `versions`. Answers the notice for the user, if any.
std::string ReadExtension(ByteReader& r, std::uint64_t sectionBytes, SettingsVersions& versions, KeptExtension& kept,
                          bool& damaged)
{
    if (r.BytesLeft() > kMaxExtensionBytes) {
        damaged = true;
        return "Hinter dem letzten Abschnitt der Datei stehen mehr Daten, als dieses Programm dort liest; sie wurden "
               "nicht gelesen.";
    }
    std::vector<std::byte> tail(static_cast<std::size_t>(r.BytesLeft()));
    for (std::size_t at = 0; at < tail.size();) {
        const std::size_t n = std::min<std::size_t>(tail.size() - at, ByteReader::kBufferSize);
        const std::byte* p = r.Take(n);
        if (p == nullptr)
            return {};  // the file shrank meanwhile; the sections have been read
        std::memcpy(tail.data() + at, p, n);
        at += n;
    }
    // Read once more, only for a block that checks out.
    const auto sectionsCrc = [&r, sectionBytes] {
        std::uint32_t crc = 0;
        if (!r.Rewind())
            return crc;
        for (std::uint64_t at = 0; at < sectionBytes;) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(sectionBytes - at, ByteReader::kBufferSize));
            const std::byte* p = r.Take(n);
            if (p == nullptr)
                break;
            crc = Crc32(crc, {p, n});
            at += n;
        }
        return crc;
    };
    return DecodeExtension(tail, sectionsCrc, versions, kept, damaged);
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
    const std::size_t kept = std::min(static_cast<std::size_t>(count), kMaxSettingTextUnits);
    const std::byte* p = reader.Take(2 * kept);
    if (!p)
        return false;
    std::u16string result(kept, u'\0');
    for (std::size_t i = 0; i < kept; ++i)
        result[i] = ByteReader::LoadU16(p + 2 * i);
    if (kept < static_cast<std::size_t>(count) && kept > 0 && IsHighSurrogate(result.back()))
        result.pop_back();  // no half of a pair at the cut
    reader.Skip(2 * (static_cast<std::uint64_t>(count) - kept));
    if (reader.Failed())
        return false;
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

ReadResult ReadDocument(ByteSource& source, Document& doc, const ReadOver* over)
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

        const std::uint64_t fileBytes = reader.BytesLeft() + 8;
        const SettingsVersions& start = over ? over->settings : doc.settings;
        Settings sections = start.Newest();
        Document staging{SettingsVersions{}, TimeStore{}, over ? over->printer : doc.printer};
        const LayoutHeld held =
            ReadLayout(ctx, marker == kCurrentMarker ? std::span<const LayoutPart>(kCurrentLayout) : kOldLayout,
                       sections, staging);
        if (reader.Failed())
            return {ReadStatus::Damaged, Damaged(reader.Failure() + " (Abschnitt „" + ctx.section + "“)")};
        if (over && !held.carryOver)
            for (int year = kFirstYear; year <= kLastYear; ++year)
                for (int month = 1; month <= 12; ++month)
                    staging.store.SetCarryOverHours(year, month, over->store.CarryOverHours(year, month));
        if (over && !held.last) {
            // Cut short, the file cannot hold a block: the older versions and
            // what only the block keeps are the base's.
            std::vector<SettingsVersions::Version> versions(start.All().begin(), start.All().end());
            versions.back().settings = std::move(sections);
            staging.settings.Assign(std::move(versions));
            doc = std::move(staging);
            return {ReadStatus::Read, {}};
        }
        // What only the extension block keeps is not kept from before: a file
        // without a block has none of it.
        for (const SettingDeclaration& setting : SettingDeclarations())
            if (setting.InBlock())
                setting.Reset(sections);
        staging.settings = SettingsVersions(std::move(sections));
        ReadResult result{ReadStatus::Read, {}};
        // Bytes left after every section: the extension block, or what
        // another program put there. A file cut short has none.
        if (marker == kCurrentMarker && !reader.AtEnd())
            result.notice = ReadExtension(reader, fileBytes - reader.BytesLeft(), staging.settings, result.kept,
                                          result.extensionDamaged);
        doc = std::move(staging);
        return result;
    } catch (const std::bad_alloc&) {
        return {ReadStatus::Damaged, "Für die Datei reicht der Arbeitsspeicher nicht."};
    } catch (const std::exception& e) {
        return {ReadStatus::Damaged, Damaged(e.what())};
    }
}
