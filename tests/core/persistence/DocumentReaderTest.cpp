/*
 * Checks ReadDocument against files built byte by byte with FileBuilder, in two layouts. The
 * current layout is a leading marker double followed by numbered sections and month blocks. The
 * old layout opens with a fixed grid of days, and the settings follow it. Each test builds a file,
 * cuts or patches it if needed, reads it into a Document and compares settings, store and printer
 * codes. A damaged file must leave a pre-filled document untouched, while a file cut at a section
 * boundary after 16 still reads and keeps the settings it lacks. TrickleSource hands out bytes in
 * small pieces, so the windowed path can be compared with the in-memory path.
 */
#include "persistence/DocumentReader.h"

#include "FileBuilder.h"
#include "Samples.h"
#include "persistence/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// The leading double of a current-layout file; RefusedMarkersChangeNothing writes other values in
// its place.
constexpr double kMarker = 6543247.0;

// A current-layout file with the given settings and one filled day:
// 4 March 2024 with 08:00-12:30, a shown extra row holding a "U", a remark
// and a ticket; carry-over 2.5 hours in March 2024.
FileBuilder CurrentFile(const Settings& s, int cutAfterSection = 28, PrinterCodes printer = {8, 2})
{
    FileBuilder b;
    b.Double(kMarker).LeadingSettings(s);
    // cutAfterSection stops the builder at a section boundary; below 9 only the marker and the
    // leading sections are written.
    if (cutAfterSection < 9)
        return b;
    b.MondayBreakAndOvertime(s).CurrencyColumn(s).OtherBreaks(s).HeaderAndSumFormat(s);
    if (cutAfterSection < 14)
        return b;
    // First month block: only March 2024 is filled. For each of its 310 rows and 6 cells it writes
    // rowShown, then either a set cell (flag, time as a fraction of a day, code) or a lone 0 flag.
    // Row 30 is the day of the header comment, and row 31 is its extra row.
    b.Block([](int y, int m, FileBuilder& month) {
        if (y != 2024 || m != 3)
            return false;
        for (int k = 0; k < 310; ++k)
            for (int c = 0; c < 6; ++c) {
                const bool extra = k == 31;
                month.Byte(extra && c == 1 ? 1 : 0);  // rowShown, read from cell 1
                // The first two cells of row 30 get 8/24 (08:00) and 12.5/24 (12:30) with code 0.
                if (k == 30 && c < 2)
                    month.Byte(1).Double(c == 0 ? 8.0 / 24 : 12.5 / 24).Int32(0);
                else if (extra)
                    month.Byte(1).Double(0.0).Int32(1);
                else
                    month.Byte(0);
            }
        return true;
    });
    // Two more blocks with one text each in row 30: the first gives the remark, the second the
    // ticket.
    for (const char16_t* text : {u"Arzt 10 \u20AC", u"T-42"})
        b.Block([text](int y, int m, FileBuilder& month) {
            if (y != 2024 || m != 3)
                return false;
            for (int k = 0; k < 310; ++k)
                k == 30 ? month.Byte(1).WideString(text) : month.Byte(0);
            return true;
        });
    // From section 17 on, a file cut earlier lacks the section, and the reader keeps the
    // document's own values.
    if (cutAfterSection < 17)
        return b;
    b.DayCountsToWeekendOvertime(s);
    if (cutAfterSection < 21)
        return b;
    // Section 21; section 22 follows.
    b.Int32(printer.paperSize);
    if (cutAfterSection < 22)
        return b;
    b.Int32(printer.orientation);
    if (cutAfterSection < 23)
        return b;
    // The remaining sections up to 28, with a carry-over of 2.5 hours only for March 2024.
    b.TimeCompensationToEnd(s, [](int y, int m) { return y == 2024 && m == 3 ? 2.5 : 0.0; });
    return b;
}

// An old-layout file: one row per day, 4 March 2024 holding 08:00-12:30 and
// a remark. Without O9 the file ends after section 8: the end test before O9
// is the only way for it to be missing.
FileBuilder OldFile(const Settings& s, bool withO9, PrinterCodes printer = {8, 2})
{
    FileBuilder b;
    // The day grid is 101 years x 12 months x 31 days x 6 cells of 16 bytes, 3,606,912 bytes in
    // all; only the first two cells of the one day are set.
    for (int y = 2000; y <= 2100; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                for (int c = 0; c < 6; ++c) {
                    if (y == 2024 && m == 3 && d == 4 && c < 2)
                        b.Double(c == 0 ? 8.0 / 24 : 12.5 / 24).Byte(1).Byte(0xAA).Byte(0xBB).Byte(0xCC).Int32(0);
                    else
                        b.Zeros(16);
                }
    b.LeadingSettings(s);
    if (!withO9)
        return b;
    {
        b.MondayBreakAndOvertime(s);
        // O9: per day a set flag, a length byte and 255 bytes of single-byte text.
        for (int y = 2000; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 31; ++d) {
                    const bool filled = y == 2024 && m == 3 && d == 4;
                    // \x80 is the byte the current layout's euro sign becomes, so both layouts
                    // give the same remark.
                    const std::string text = "Arzt 10 \x80";
                    b.Byte(filled).Byte(filled ? static_cast<std::uint8_t>(text.size()) : 0);
                    for (std::size_t i = 0; i < 255; ++i)
                        b.Byte(filled && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
                }
    }
    // No HeaderAndSumFormat here, so sections 12 and 13 are missing, and no month blocks follow.
    b.CurrencyColumn(s)
        .OtherBreaks(s)
        .DayCountsToWeekendOvertime(s)
        .Int32(printer.paperSize)
        .Int32(printer.orientation);
    b.TimeCompensationToEnd(s, [](int y, int m) { return y == 2024 && m == 3 ? 2.5 : 0.0; });
    return b;
}

enum class Layout { Current, Old };

FileBuilder FileOf(Layout layout, const Settings& s)
{
    // Old files are always built with O9 here.
    return layout == Layout::Current ? CurrentFile(s) : OldFile(s, true);
}

ReadResult Read(const FileBuilder& b, Document& doc)
{
    MemoryByteSource source = SourceOf(b.bytes);
    return ReadDocument(source, doc);
}

// Hands out its bytes a few at a time and never as one piece in memory, as a
// file does, so that the reader goes through its window.
class TrickleSource final : public ByteSource {
public:
    // Only a reference is held, so the vector must outlive the source.
    explicit TrickleSource(const std::vector<std::byte>& bytes) : m_bytes(bytes) {}

    std::size_t Read(std::byte* out, std::size_t size) override
    {
        // At most 4093 bytes per call, so larger requests take several calls; once everything has
        // been handed out it returns 0.
        const std::size_t n = std::min({size, m_bytes.size() - m_position, std::size_t{4093}});
        std::memcpy(out, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    std::uint64_t BytesLeft() const override { return m_bytes.size() - m_position; }
    // Rewind always succeeds and starts over from the first byte.
    bool Rewind() override
    {
        m_position = 0;
        return true;
    }

private:
    const std::vector<std::byte>& m_bytes;
    std::size_t m_position = 0;
};

// Replaces the one float64 `from` of the file by `to`.
void ReplaceDouble(FileBuilder& b, double from, double to)
{
    FileBuilder f;
    f.Double(from);
    const auto at = std::search(b.bytes.begin(), b.bytes.end(), f.bytes.begin(), f.bytes.end());
    ASSERT_NE(at, b.bytes.end());
    // A second match fails the assertion, so the value to replace must occur exactly once in the
    // file.
    ASSERT_EQ(std::search(at + 1, b.bytes.end(), f.bytes.begin(), f.bytes.end()), b.bytes.end());
    FileBuilder t;
    t.Double(to);
    // Overwritten in place; the size and every other byte stay as they were.
    std::copy(t.bytes.begin(), t.bytes.end(), at);
}

// A document that already holds something, to see what a read replaces.
Document FilledDocument()
{
    // January 2030 lies outside every file built here, so finding its cell after a read shows that
    // the read left the store alone.
    Document doc;
    doc.store.MutableData(2030, 1, 0, 0) = {0.25, 0, 1, 0};
    doc.store.SetCarryOverHours(2030, 1, 7);
    return doc;
}

}  // namespace

class LayoutTest : public testing::TestWithParam<Layout> {};

// Runs each TEST_P once per layout, named Current and Old.
INSTANTIATE_TEST_SUITE_P(BothLayouts, LayoutTest, testing::Values(Layout::Current, Layout::Old),
                         [](const testing::TestParamInfo<Layout>& p) {
                             return p.param == Layout::Current ? "Current" : "Old";
                         });

TEST_P(LayoutTest, ReadsSettingsStoreAndPrinter)
{
    const Settings s = SectionsOnly(ChangedSettings());
    Document doc = FilledDocument();
    ASSERT_EQ(Read(FileOf(GetParam(), s), doc).status, ReadStatus::Read);

    Settings expected = s;
    if (GetParam() == Layout::Old) {  // sections 12 and 13 are not in the old layout
        expected.layout.headerLine = Settings{}.layout.headerLine;
        expected.fonts.header = Settings{}.fonts.header;
        expected.layout.sumAsHoursMinutes = Settings{}.layout.sumAsHoursMinutes;
    }
    EXPECT_EQ(doc.settings.Newest(), expected);
    // Both builders write the printer codes {8, 2} by default.
    ASSERT_TRUE(doc.printer.has_value());
    EXPECT_EQ(*doc.printer, (PrinterCodes{8, 2}));

    // The read replaced the whole store.
    EXPECT_EQ(doc.store.Data(2030, 1, 0, 0).isSet, 0);
    EXPECT_EQ(doc.store.CarryOverHours(2030, 1), 0.0);
    EXPECT_EQ(doc.store.CarryOverHours(2024, 3), 2.5);

    const TimeCell& von = doc.store.Data(2024, 3, 30, 0);
    EXPECT_EQ(von.isSet, 1);
    EXPECT_EQ(von.code, 0);
    EXPECT_EQ(von.time, 8.0 / 24);
    EXPECT_EQ(doc.store.Data(2024, 3, 30, 1).time, 12.5 / 24);
    EXPECT_EQ(doc.store.Data(2024, 3, 30, 2).isSet, 0);
    EXPECT_EQ(doc.store.Remark(2024, 3, 30).isSet, 1);
    EXPECT_EQ(doc.store.Remark(2024, 3, 30).Text(), "Arzt 10 \x80");
    // A month without data in the file gets no month object.
    EXPECT_EQ(doc.store.Month(2024, 4), nullptr);

    if (GetParam() == Layout::Current) {
        EXPECT_TRUE(doc.store.IsRowShown(2024, 3, 31));
        EXPECT_EQ(doc.store.Data(2024, 3, 31, 5).code, 1);
        EXPECT_EQ(doc.store.Ticket(2024, 3, 30).Text(), "T-42");
    } else {
        // One row per day: nothing in the extra rows, no ticket column.
        EXPECT_FALSE(doc.store.IsRowShown(2024, 3, 31));
        EXPECT_EQ(doc.store.Data(2024, 3, 30, 1).rowShown, 0);
        EXPECT_EQ(doc.store.Ticket(2024, 3, 30).isSet, 0);
    }
}

TEST_P(LayoutTest, DamageLeavesTheDocumentUnchanged)
{
    const Settings s = SectionsOnly(ChangedSettings());
    const FileBuilder good = FileOf(GetParam(), s);
    // The settings start right after the 8-byte marker in the current layout, and after the
    // 3,606,912-byte day grid in the old one.
    const std::size_t settingsStart = GetParam() == Layout::Current ? 8 : 3'606'912;

    struct Row {
        const char* name;
        FileBuilder file;
        const char* reason;
    };
    std::vector<Row> rows;
    {  // the face name of the first font claims more characters than follow
        FileBuilder b;
        // The file ends ten bytes into the settings, inside the first font record.
        b.bytes.assign(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(settingsStart + 10));
        rows.push_back({"cut inside the first font record", b, "Schriftart"});
    }
    {  // currency's count is negative
        FontSetting f1 = s.fonts.table;
        FontSetting f2 = s.fonts.title;
        FileBuilder b;
        b.bytes.assign(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(settingsStart));
        // After the two fonts and 96 zero bytes comes a string count of -1. The 20000 zeros behind
        // it leave the count as the only fault, not a short file.
        b.Font(f1).Font(f2).Zeros(96).Int32(-1).Units(u"xy");
        b.bytes.insert(b.bytes.end(), 20000, std::byte{0});
        rows.push_back({"negative string count", b, "negative"});
    }
    {  // name's count lies far beyond the end of the file
        FileBuilder b;
        b.bytes.assign(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(settingsStart));
        // After the currency string comes a count of 0x7FFFFFFF units, followed by only 64 bytes.
        b.Font(s.fonts.table).Font(s.fonts.title).Zeros(96).WideString(u"EUR").Int32(0x7FFFFFFF).Zeros(64);
        rows.push_back({"giant string count", b, "Text"});
    }
    {
        FileBuilder b = good;
        // Section 28 is 1 byte and section 27 is 10, so removing 6 bytes ends the file 5 bytes
        // into section 27.
        b.bytes.resize(good.Size() - 6);  // inside section 27
        rows.push_back({"cut inside a late section", b, "vorzeitig"});
    }

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Document doc = FilledDocument();
        const Document before = doc;
        const ReadResult result = Read(row.file, doc);
        EXPECT_EQ(result.status, ReadStatus::Damaged);
        EXPECT_NE(result.message.find(row.reason), std::string::npos) << result.message;
        // Nothing of a damaged read reaches the document, not even the sections read before the
        // damage.
        EXPECT_EQ(doc.settings, before.settings);
        EXPECT_TRUE(doc.store == before.store);
        EXPECT_EQ(doc.printer, before.printer);
    }
}

TEST_P(LayoutTest, NumbersNoWriterCouldStoreAreDamageNamingTheSection)
{
    // A NaN, an infinity or an absurd size would spoil every total of every page.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        std::function<void(Settings&)> change;
        double from, to;  // a number of the file replaced by another
        const char* section;
        const char* reason;  // nullptr: the file reads
    };
    constexpr double kVon = 8.0 / 24;  // the first cell of 4 March 2024
    constexpr const char* kNoNumber = "keine Zahl";
    constexpr const char* kBeyond = "außerhalb jedes möglichen Bereichs";
    // Each row either changes a setting or patches one double of the file, then expects Damaged
    // with both the reason and the section name in the message; rows with a nullptr reason must
    // read. 99 days reads and 100.5 does not. The largest carry-over, 2147483647 + 2147483647/60
    // hours, still reads.
    const std::vector<Row> rows = {
        {"a number of section 4", [&](Settings& s) { s.pay.hourlyWage = nan; }, kVon, kVon, "Einstellungen", kNoNumber},
        {"minus infinity", [&](Settings& s) { s.layout.marginMm = -inf; }, kVon, kVon, "Einstellungen", kNoNumber},
        {"a time picker", [&](Settings& s) { s.breaks[0] = inf; }, kVon, kVon, "Pause Montag", kNoNumber},
        {"a section behind an end test", [&](Settings& s) { s.night.factor = nan; }, kVon, kVon, "Nachtstunden",
         kNoNumber},
        {"the time of a set cell", [](Settings&) {}, kVon, nan, "Zeiten", kNoNumber},
        {"a cell time of 1e308 days", [](Settings&) {}, kVon, 1e308, "Zeiten", kBeyond},
        {"a cell time of -1e308 days", [](Settings&) {}, kVon, -1e308, "Zeiten", kBeyond},
        {"a cell time past 100 days", [](Settings&) {}, kVon, 100.5, "Zeiten", kBeyond},
        {"a cell time of 99 days still reads", [](Settings&) {}, kVon, 99.0, "Zeiten", nullptr},
        // March 2024's carry-over; the setting of the same value moves aside.
        {"a carry-over", [](Settings& s) { s.pay.sundayFactor = 2.25; }, 2.5, inf, "Übertrag", kNoNumber},
        {"a carry-over of -1e308 hours", [](Settings& s) { s.pay.sundayFactor = 2.25; }, 2.5, -1e308, "Übertrag",
         kBeyond},
        // The most the carry-over dialog can enter: INT_MAX hours and INT_MAX minutes.
        {"the largest carry-over typed still reads", [](Settings& s) { s.pay.sundayFactor = 2.25; }, 2.5,
         2147483647 + 2147483647 / 60.0, "Übertrag", nullptr},
        {"the smallest one too", [](Settings& s) { s.pay.sundayFactor = 2.25; }, 2.5,
         -2147483648.0 - 2147483648.0 / 60.0, "Übertrag", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = SectionsOnly(ChangedSettings());
        row.change(s);
        FileBuilder b = FileOf(GetParam(), s);
        // Rows that only change a setting have kVon as both from and to, so the patch leaves the
        // file as it is; kVon must still be unique.
        ReplaceDouble(b, row.from, row.to);
        Document doc = FilledDocument();
        const Document before = doc;
        const ReadResult result = Read(b, doc);
        if (!row.reason) {
            EXPECT_EQ(result.status, ReadStatus::Read) << result.message;
            continue;
        }
        EXPECT_EQ(result.status, ReadStatus::Damaged);
        EXPECT_NE(result.message.find(row.reason), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(row.section), std::string::npos) << result.message;
        EXPECT_EQ(doc.settings, before.settings);
        EXPECT_TRUE(doc.store == before.store);
    }
}

TEST(DocumentReaderTest, ShortFilesKeepTheSettingsTheyLack)
{
    const Settings fromFile = SectionsOnly(ChangedSettings());
    Settings before;  // what the program holds: defaults but for two fields
    before.vacationDaysPerYear = 99;
    before.night.notOnHolidays = true;

    struct Row {
        const char* name;
        int cutAfter;
        bool printerRead;
    };
    const std::vector<Row> rows = {
        {"after 13: no store, nothing of 17..28", 13, false},
        {"after 16: the store, nothing of 17..28", 16, false},
        {"after 21: the paper size alone leaves the printer alone", 21, false},
        {"after 22: the printer takes both codes", 22, true},
        {"whole file", 28, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FileBuilder b = CurrentFile(fromFile, row.cutAfter);
        if (row.cutAfter == 13) {  // blocks 14..16 are read always: a file cut here is damaged
            Document doc;
            doc.settings = SettingsVersions(before);
            // A damaged read keeps the settings the program held.
            EXPECT_EQ(Read(b, doc).status, ReadStatus::Damaged);
            EXPECT_EQ(doc.settings.Newest(), before);
            continue;
        }
        Document doc;
        doc.settings = SettingsVersions(before);
        ASSERT_EQ(Read(b, doc).status, ReadStatus::Read);

        EXPECT_EQ(doc.settings.Newest().pay.sickDayHours, fromFile.pay.sickDayHours);
        EXPECT_EQ(doc.settings.Newest().fonts.header, fromFile.fonts.header);
        EXPECT_EQ(doc.settings.Newest().layout.sumAsHoursMinutes, fromFile.layout.sumAsHoursMinutes);
        EXPECT_EQ(doc.store.Data(2024, 3, 30, 0).time, 8.0 / 24);
        // Only the whole file holds sections 25..28, and with them the carry-over and the night
        // settings.
        const bool late = row.cutAfter >= 28;
        // This value first appears once the file reaches section 17; the file cut after 16 keeps
        // 99.
        EXPECT_EQ(doc.settings.Newest().vacationDaysPerYear, row.cutAfter >= 17 ? fromFile.vacationDaysPerYear : 99);
        EXPECT_EQ(doc.settings.Newest().night.notOnHolidays, late ? fromFile.night.notOnHolidays : true);
        EXPECT_EQ(doc.settings.Newest().night.factor, late ? fromFile.night.factor : before.night.factor);
        EXPECT_EQ(doc.store.CarryOverHours(2024, 3), late ? 2.5 : 0.0);
        // The printer is set only when both codes are present; a cut after 21 has the paper size
        // alone.
        EXPECT_EQ(doc.printer.has_value(), row.printerRead);
        // Section 24 is missing: section 8 set the first 27 ticks, the last three keep theirs.
        for (std::size_t i = 0; i < 30; ++i)
            EXPECT_EQ(doc.settings.Newest().holidayTicks[i],
                      late || i < 27 ? fromFile.holidayTicks[i] : before.holidayTicks[i])
                << i;
    }
}

TEST(DocumentReaderTest, TheFullTickSectionOverridesTheFirst)
{
    Settings s;
    s.holidayTicks.fill(false);  // section 8: all 27 off
    FileBuilder b;
    b.Double(kMarker).LeadingSettings(s).MondayBreakAndOvertime(s).CurrencyColumn(s).OtherBreaks(s).HeaderAndSumFormat(
        s);
    // Three empty blocks (14..16), sections 17..20, paper size 9 and orientation 1, then the
    // single byte of section 23 before the 30 ticks of section 24; the file ends there, at a
    // boundary.
    b.Block().Block().Block().DayCountsToWeekendOvertime(s).Int32(9).Int32(1).Byte(0);
    for (int i = 0; i < 30; ++i)
        b.Byte(static_cast<std::uint8_t>(i % 2));  // section 24: every second entry on
    Document doc;
    ASSERT_EQ(Read(b, doc).status, ReadStatus::Read);
    // Section 24 sets all 30 ticks, overriding the 27 that section 8 turned off.
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(doc.settings.Newest().holidayTicks[i], i % 2 == 1) << i;
}

// The 30 ticks of the file are the list's first 30 entries in list order.
TEST(DocumentReaderTest, TickPositionsOfTheFileAreListEntries)
{
    Settings s;
    s.holidayTicks.fill(false);
    FileBuilder b;
    b.Double(kMarker).LeadingSettings(s).MondayBreakAndOvertime(s).CurrencyColumn(s).OtherBreaks(s).HeaderAndSumFormat(
        s);
    b.Block().Block().Block().DayCountsToWeekendOvertime(s).Int32(9).Int32(1).Byte(0);
    for (int i = 0; i < 30; ++i)
        b.Byte(i == 0 || i == 13 || i == 29);
    Document doc;
    ASSERT_EQ(Read(b, doc).status, ReadStatus::Read);
    // Positions are looked up by name in kHolidayList; every other entry must be off.
    const std::array ticked{HolidayPosition("Neujahr"), HolidayPosition("Fronleichnam"),
                            HolidayPosition("Mariä Empfängnis")};
    for (std::size_t p = 0; p < kHolidayList.size(); ++p)
        EXPECT_EQ(doc.settings.Newest().holidayTicks[p], std::find(ticked.begin(), ticked.end(), p) != ticked.end())
            << kHolidayList[p].name;
}

TEST(DocumentReaderTest, RefusedMarkersChangeNothing)
{
    // Two values just below kMarker, both refused.
    for (const double marker : {6543245.0, 6543246.0}) {
        SCOPED_TRACE(marker);
        FileBuilder b = CurrentFile(SectionsOnly(ChangedSettings()));
        FileBuilder head;
        head.Double(marker);
        // Only the leading double is overwritten; the rest is a valid current-layout file.
        std::copy(head.bytes.begin(), head.bytes.end(), b.bytes.begin());
        Document doc = FilledDocument();
        const ReadResult result = Read(b, doc);
        EXPECT_EQ(result.status, ReadStatus::RefusedMarker);
        EXPECT_FALSE(result.message.empty());
        // Nothing is read: the settings stay at their defaults, and January 2030's cell is still
        // in the store.
        EXPECT_EQ(doc.settings.Newest(), Settings{});
        EXPECT_EQ(doc.store.Data(2030, 1, 0, 0).time, 0.25);
    }
}

TEST(DocumentReaderTest, StoreTextsAreConvertedAndCutTo255Bytes)
{
    struct Row {
        const char* name;
        std::u16string text;
        std::string stored;
    };
    // The cut counts bytes after conversion: 254 'a' and the emoji become 254 'a' and one '?', 255
    // bytes, and "bc" falls beyond the cut.
    const std::vector<Row> rows = {
        {"300 characters", std::u16string(300, u'x'), std::string(255, 'x')},
        {"the cut counts bytes after conversion", std::u16string(254, u'a') + u"\U0001F600bc",
         std::string(254, 'a') + "?"},
        {"Windows-1252 specials", u"\u20AC \u201Equote\u201C \u00E4", "\x80 \x84quote\x93 \xE4"},
        // Latin-1 goes through four units at a time; a C1 control in any place
        // of such a group is no Latin-1 letter.
        {"C1 controls among Latin-1", u"abc\u0080defgh\u0081\u00FCxyz\u0094", "abc?defgh\x81\xFCxyz?"},
        {"unmappable and lone surrogates", u"\u6642\xD800x\xDC00",
         "?"
         "?x?"},
        {"empty", u"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Settings s;
        FileBuilder b;
        b.Double(kMarker)
            .LeadingSettings(s)
            .MondayBreakAndOvertime(s)
            .CurrencyColumn(s)
            .OtherBreaks(s)
            .HeaderAndSumFormat(s);
        // Third block (tickets), December 2100, row 309: the last row of the last month the file
        // holds.
        b.Block().Block().Block([&](int y, int m, FileBuilder& month) {
            if (y != 2100 || m != 12)
                return false;
            for (int k = 0; k < 310; ++k)
                k == 309 ? month.Byte(1).WideString(row.text) : month.Byte(0);
            return true;
        });
        Document doc;
        ASSERT_EQ(Read(b, doc).status, ReadStatus::Read);
        EXPECT_EQ(doc.store.Ticket(2100, 12, 309).isSet, 1);
        EXPECT_EQ(doc.store.Ticket(2100, 12, 309).Text(), row.stored);
    }
}

TEST(DocumentReaderTest, OldLayoutWithoutO9HasNoRemarksEvenAfterAnEarlierOldRead)
{
    const Settings s = SectionsOnly(ChangedSettings());
    Document doc;
    ASSERT_EQ(Read(OldFile(s, true), doc).status, ReadStatus::Read);
    ASSERT_EQ(doc.store.Remark(2024, 3, 30).isSet, 1);

    Document second;
    // Read into a fresh document; no remark from the earlier read may appear.
    ASSERT_EQ(Read(OldFile(s, false), second).status, ReadStatus::Read);
    EXPECT_EQ(second.store.Remark(2024, 3, 30).isSet, 0);
    EXPECT_EQ(second.store.Remark(2024, 3, 30).Text(), "");
    EXPECT_EQ(second.store.Data(2024, 3, 30, 1).time, 12.5 / 24);
    // Everything after section 8 keeps its value.
    EXPECT_EQ(second.settings.Newest().name, s.name);
    EXPECT_EQ(second.settings.Newest().overtime.monthly.thresholdHours, Settings{}.overtime.monthly.thresholdHours);
    EXPECT_EQ(second.settings.Newest().vacationDaysPerYear, Settings{}.vacationDaysPerYear);
    EXPECT_FALSE(second.printer.has_value());
}

TEST(DocumentReaderTest, OddNumbersAreTakenAsTheyAre)
{
    Settings s;
    s.layout.marginMm = -std::numeric_limits<double>::max();
    s.night.start = -1.25;   // 06:00 of a date before 1900
    s.night.end = 45000.75;  // a date and 18:00
    s.marks.blue.hours = std::numeric_limits<std::int32_t>::min();
    Document doc;
    ASSERT_EQ(Read(CurrentFile(s), doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings.Newest().layout.marginMm, -std::numeric_limits<double>::max());
    // Night times keep only their fraction of a day: -1.25 becomes 0.25 (06:00) and 45000.75
    // becomes 0.75 (18:00).
    EXPECT_DOUBLE_EQ(doc.settings.Newest().night.start, 0.25);
    EXPECT_DOUBLE_EQ(doc.settings.Newest().night.end, 0.75);
    EXPECT_EQ(doc.settings.Newest().marks.blue.hours, std::numeric_limits<std::int32_t>::min());
}

TEST(DocumentReaderTest, EveryCutOfASmallFileReadsOrIsDamaged)
{
    // Section boundaries after 16 are the only places where a cut file still reads.
    const FileBuilder whole = CurrentFile(SectionsOnly(ChangedSettings()));
    // The length of the file up to the end of section 16.
    const std::size_t after16 = CurrentFile(SectionsOnly(ChangedSettings()), 16).Size();
    std::vector<std::size_t> boundaries{after16};
    for (std::size_t size :
         std::initializer_list<std::size_t>{1, 1, 8, 34, 4, 4, 1, 30, 9696, 25, 10, 1})  // sections 17..28
        boundaries.push_back(boundaries.back() + size);
    ASSERT_EQ(boundaries.back(), whole.Size());

    // Steps of 7 through the large front of the file, then every single length from 64 bytes
    // before section 17 to the end.
    for (std::size_t length = 0; length <= whole.Size(); length += length < after16 - 64 ? 7 : 1) {
        FileBuilder cut;
        cut.bytes.assign(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        Document doc = FilledDocument();
        const ReadStatus status = Read(cut, doc).status;
        const bool boundary = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        ASSERT_EQ(status, boundary ? ReadStatus::Read : ReadStatus::Damaged) << "length " << length;
        if (!boundary) {
            // A damaged read leaves the pre-filled cell in place.
            ASSERT_EQ(doc.store.Data(2030, 1, 0, 0).time, 0.25);
        }
    }
}

TEST(DocumentReaderTest, LongSettingTextsAreCutAfter1000Units)
{
    // The rest is passed over, by a reader in memory and one with a window alike.
    Settings s = SectionsOnly(ChangedSettings());
    s.currency = std::u16string(1000, u'w');                            // kept whole
    s.name = std::u16string(5000, u'n');                                // cut
    s.layout.headerLine = std::u16string(999, u'k') + u"\U0001F600zz";  // the pair at the cut goes whole
    const FileBuilder b = CurrentFile(s);
    // The in-memory source and the trickle source must cut the texts at the same places.
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "memory");
        Document doc;
        MemoryByteSource memory = SourceOf(b.bytes);
        TrickleSource trickle(b.bytes);
        ASSERT_EQ(ReadDocument(stream ? static_cast<ByteSource&>(trickle) : memory, doc).status, ReadStatus::Read);
        EXPECT_EQ(doc.settings.Newest().currency, s.currency);
        // 5000 units come back as 1000.
        EXPECT_EQ(doc.settings.Newest().name, std::u16string(1000, u'n'));
        EXPECT_EQ(doc.settings.Newest().layout.headerLine, std::u16string(999, u'k'));
        EXPECT_EQ(doc.settings.Newest().fonts.header, s.fonts.header);  // what follows still reads
        EXPECT_EQ(doc.store.Ticket(2024, 3, 30).Text(), "T-42");
    }
}

TEST(DocumentReaderTest, AStreamReadsLikeMemory)
{
    const Settings s = SectionsOnly(ChangedSettings());
    // A month of 310 long texts is larger than the reader's window: it goes
    // entry by entry, each text cut to 255 bytes on the way.
    const std::u16string longText(2100, u'\u00E4');
    FileBuilder longTexts;
    longTexts.Double(kMarker)
        .LeadingSettings(s)
        .MondayBreakAndOvertime(s)
        .CurrencyColumn(s)
        .OtherBreaks(s)
        .HeaderAndSumFormat(s);
    longTexts.Block().Block([&](int y, int m, FileBuilder& month) {
        if (y != 2050 || m != 7)
            return false;
        for (int k = 0; k < 310; ++k)
            month.Byte(1).WideString(longText);
        return true;
    });
    longTexts.Block();
    FileBuilder longTextsCut = longTexts;
    // 3000 bytes short, which ends the file inside the last long text.
    longTextsCut.bytes.resize(longTexts.Size() - 3000);

    struct Row {
        const char* name;
        FileBuilder file;
        ReadStatus status;
    };
    const std::vector<Row> rows = {
        {"current layout", CurrentFile(s), ReadStatus::Read},
        {"old layout", OldFile(s, true), ReadStatus::Read},
        {"a month larger than the window", longTexts, ReadStatus::Read},
        {"the same cut inside its last text", longTextsCut, ReadStatus::Damaged},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Document fromMemory;
        ASSERT_EQ(Read(row.file, fromMemory).status, row.status);
        Document fromStream;
        TrickleSource trickle(row.file.bytes);
        ASSERT_EQ(ReadDocument(trickle, fromStream).status, row.status);
        // Both reading paths must fill the document the same way, whether the read succeeds or
        // finds damage.
        EXPECT_EQ(fromStream.settings, fromMemory.settings);
        EXPECT_TRUE(fromStream.store == fromMemory.store);
    }
    Document doc;
    ASSERT_EQ(Read(longTexts, doc).status, ReadStatus::Read);
    // Each ä is one Windows-1252 byte, so 2100 of them are cut to 255 bytes of 0xE4.
    EXPECT_EQ(doc.store.Remark(2050, 7, 309).Text(), std::string(255, '\xE4'));
}

TEST(DocumentReaderTest, FontRecordTakesItsFieldsInFileOrder)
{
    FileBuilder b;
    // File order: byte 238, int32 0x00112233, count 3 with "Abc", byte 2, int32 144, int32 11,
    // byte 0x0F. The expected FontSetting shows where each value lands, in a different order.
    b.Byte(238).Int32(0x00112233).Byte(3).Units(u"Abc").Byte(2).Int32(144).Int32(11).Byte(0x0F);
    MemoryByteSource source = SourceOf(b.bytes);
    ByteReader reader(source);
    FontSetting font;
    ASSERT_TRUE(ReadFontRecord(reader, font));
    EXPECT_EQ(font, (FontSetting{u"Abc", 11, 0x0F, 0x00112233u, 238, 2, 144}));
    EXPECT_TRUE(reader.AtEnd());

    // Without its final byte the record fails, the target stays default, and the reader is marked
    // failed.
    b.bytes.pop_back();
    MemoryByteSource shortSource = SourceOf(b.bytes);
    ByteReader shortReader(shortSource);
    FontSetting untouched;
    EXPECT_FALSE(ReadFontRecord(shortReader, untouched));
    EXPECT_EQ(untouched, FontSetting{});
    EXPECT_TRUE(shortReader.Failed());
}
