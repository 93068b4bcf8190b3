#include "persistence/DocumentWriter.h"

#include "FileBuilder.h"
#include "Samples.h"
#include "persistence/DocumentReader.h"
#include "persistence/MemoryByteSink.h"
#include "settings/SettingDeclarations.h"
#include "support/SettingChanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A store with a bit of everything the format must carry.
TimeStore SampleStore()
{
    TimeStore store;
    store.MutableData(2000, 1, 0, 0) = {8.0 / 24, 0, 1, 0};
    store.MutableData(2000, 1, 0, 1) = {16.75 / 24, 0, 1, 0};
    for (int c = 0; c < 6; ++c)
        store.MutableData(2024, 2, 290, c) = {0.0, 0, 1, 2};  // "K" on 29 February
    store.MutableData(2024, 2, 291, 1).rowShown = 1;          // an extra row, shown but empty
    store.MutableData(2024, 2, 292, 5) = {0.3, 0, 1, 7};      // "Z"
    store.MutableData(2100, 12, 309, 5) = {-0.0, 0, 1, 0};    // the very last cell
    store.MutableRemark(2024, 2, 290).isSet = 1;
    store.MutableRemark(2024, 2, 290).SetText("Grippe \x80 \xE4\xF6\xFC");
    store.MutableTicket(2050, 6, 100).isSet = 1;  // a set but empty ticket
    store.MutableTicket(2050, 6, 101).isSet = 1;
    store.MutableTicket(2050, 6, 101).SetText(std::string(255, '\x9D'));
    store.SetCarryOverHours(2000, 1, -12.5);
    store.SetCarryOverHours(2100, 12, 2147483647 + 2147483647 / 60.0);  // the most the dialog enters
    return store;
}

std::vector<std::byte> Write(const Settings& s, const TimeStore& store, PrinterCodes printer = {})
{
    MemoryByteSink sink;
    EXPECT_TRUE(WriteDocument(sink, SettingsVersions(s), store, printer));
    return sink.Bytes();
}

// Refuses everything after the first `limit` bytes.
class FailingSink final : public ByteSink {
public:
    explicit FailingSink(std::size_t limit) : m_limit(limit) {}
    bool Write(const std::byte*, std::size_t size) override
    {
        if (m_written + size > m_limit)
            return false;
        m_written += size;
        return true;
    }
    std::string Error() const override { return "voll"; }

private:
    std::size_t m_limit;
    std::size_t m_written = 0;
};

}  // namespace

TEST(DocumentWriterTest, RoundTripGivesTheSameStoreAndSettings)
{
    const Settings s = ChangedSettings();
    const TimeStore store = SampleStore();
    const auto bytes = Write(s, store, {11, 2});

    Document doc;
    MemoryByteSource source = SourceOf(bytes);
    ASSERT_EQ(ReadDocument(source, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.settings, SettingsVersions(s));
    EXPECT_TRUE(doc.store == store);
    EXPECT_EQ(doc.printer, (PrinterCodes{11, 2}));
    EXPECT_TRUE(std::signbit(doc.store.Data(2100, 12, 309, 5).time));
    // Months without content stay unallocated after the read.
    EXPECT_EQ(doc.store.Month(2030, 1), nullptr);
}

TEST(DocumentWriterTest, EveryFieldOfTheSettingsIsDeclared)
{
    // ChangedSettings changes every field: copied declaration by declaration
    // it comes out whole only when no field lacks its declaration.
    const Settings changed = ChangedSettings();
    Settings copied;
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        std::visit([&](const auto& field) { EXPECT_NE(field.in(changed), field.in(copied)); }, setting.field);
        std::visit([&](const auto& field) { field.of(copied) = field.in(changed); }, setting.field);
    }
    EXPECT_EQ(copied, changed);
}

// Every byte of the settings comes from a declaration: a file without the
// extension block is the marker, the blocks, the printer and the carry-over,
// and the settings of the sections in their encodings (the holiday ticks
// twice, 27 and 30 of them).
TEST(DocumentWriterTest, WritesEveryDeclaredSettingAndNothingElse)
{
    constexpr std::size_t kMonths = 1212;
    const auto encodedSize = [](const SettingDeclaration& setting, const Settings& s) -> std::size_t {
        switch (setting.encoding) {
            case SettingEncoding::Number:
            case SettingEncoding::Time:
                return 8;
            case SettingEncoding::WholeNumber:
            case SettingEncoding::Colour:
                return 4;
            case SettingEncoding::Flag:
                return 1;
            case SettingEncoding::Text:
                return 4 + 2 * setting.In<std::u16string>(s).size();
            case SettingEncoding::Font:
                return 16 + 2 * setting.In<FontSetting>(s).name.size();
            case SettingEncoding::HolidayTicks:
                return 27 + 30;
            case SettingEncoding::OwnHolidays:
                return 0;  // only the extension block keeps them
        }
        return 0;
    };
    for (const Settings& s : {Settings{}, SectionsOnly(EverySettingChanged()), SectionsOnly(ChangedSettings())}) {
        std::size_t expected = 8 + 3 * kMonths + 2 * 4 + kMonths * 8;
        for (const SettingDeclaration& setting : SettingDeclarations())
            if (!setting.InBlock())
                expected += encodedSize(setting, s);
        EXPECT_EQ(Write(s, TimeStore{}).size(), expected);
    }
}

// Each setting alone, changed, comes back from the file into settings that
// differ everywhere: no declaration is read into another's field.
TEST(DocumentWriterTest, EachSettingComesBackAlone)
{
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        Settings s;
        ChangeSetting(setting, s);
        ASSERT_NE(s, Settings{});
        Document doc;
        doc.settings = SettingsVersions(EverySettingChanged());
        const auto bytes = Write(s, TimeStore{});
        MemoryByteSource source = SourceOf(bytes);
        ASSERT_EQ(ReadDocument(source, doc).status, ReadStatus::Read);
        EXPECT_EQ(doc.settings, SettingsVersions(s));
    }
}

TEST(DocumentWriterTest, EmptyCellsComeBackWithoutTimeOrCode)
{
    TimeStore store;
    store.MutableData(2024, 3, 30, 0) = {0.4, 0, 0, 0};  // cleared: a stale time stays in memory
    store.MutableData(2024, 3, 30, 1) = {0.6, 0, 1, 0};
    store.MutableRemark(2024, 3, 30).SetText("stale");     // isSet 0
    store.MutableTicket(2024, 5, 0).SetText("stale too");  // a month with only an unset text

    Document doc;
    const auto bytes = Write(Settings{}, store);
    MemoryByteSource source = SourceOf(bytes);
    ASSERT_EQ(ReadDocument(source, doc).status, ReadStatus::Read);
    EXPECT_EQ(doc.store.Data(2024, 3, 30, 0).time, 0.0);
    EXPECT_EQ(doc.store.Data(2024, 3, 30, 0).isSet, 0);
    EXPECT_EQ(doc.store.Data(2024, 3, 30, 1).time, 0.6);
    EXPECT_EQ(doc.store.Remark(2024, 3, 30).Text(), "");
    EXPECT_EQ(doc.store.Month(2024, 5), nullptr);
}

TEST(DocumentWriterTest, WritesTheLayoutByteForByte)
{
    // One month with two cells (one set, one with only its row flag) and one
    // remark; every other month a single 0 flag in each block.
    const Settings s = SectionsOnly(ChangedSettings());
    TimeStore store;
    store.MutableData(2001, 2, 0, 0) = {0.25, 0, 1, 3};
    store.MutableData(2001, 2, 1, 1).rowShown = 1;
    store.MutableRemark(2001, 2, 0).isSet = 1;
    store.MutableRemark(2001, 2, 0).SetText("\xE4\x80");
    store.SetCarryOverHours(2001, 2, 1.5);

    FileBuilder b;
    b.Double(6543247.0)
        .LeadingSettings(s)
        .MondayBreakAndOvertime(s)
        .CurrencyColumn(s)
        .OtherBreaks(s)
        .HeaderAndSumFormat(s);
    const auto isMonth = [](int y, int m) { return y == 2001 && m == 2; };
    b.Block([&](int y, int m, FileBuilder& month) {
        if (!isMonth(y, m))
            return false;
        for (int k = 0; k < 310; ++k)
            for (int c = 0; c < 6; ++c) {
                if (k == 0 && c == 0)
                    month.Byte(0).Byte(1).Double(0.25).Int32(3);
                else
                    month.Byte(k == 1 && c == 1).Byte(0);  // isSet 0: two bytes only
            }
        return true;
    });
    b.Block([&](int y, int m, FileBuilder& month) {
        if (!isMonth(y, m))
            return false;
        for (int k = 0; k < 310; ++k)
            k == 0 ? month.Byte(1).WideString(u"ä\u20AC") : month.Byte(0);
        return true;
    });
    b.Block();
    b.DayCountsToWeekendOvertime(s).Int32(9).Int32(1);
    b.TimeCompensationToEnd(s, [&](int y, int m) { return isMonth(y, m) ? 1.5 : 0.0; });

    const auto written = Write(s, store, {9, 1});
    ASSERT_EQ(written.size(), b.Size());
    EXPECT_TRUE(written == b.bytes);
}

TEST(DocumentWriterTest, TimesGoOutAsTheirTimeOfDay)
{
    Settings s;
    s.night.start = 45000.75;
    s.breaks[0] = std::numeric_limits<double>::quiet_NaN();
    Document doc;
    const auto bytes = Write(s, TimeStore{});
    MemoryByteSource source = SourceOf(bytes);
    ASSERT_EQ(ReadDocument(source, doc).status, ReadStatus::Read);
    EXPECT_DOUBLE_EQ(doc.settings.Newest().night.start, 0.75);
    EXPECT_EQ(doc.settings.Newest().breaks[0], 0.0);
}

TEST(DocumentWriterTest, ARefusingSinkEndsTheWrite)
{
    const TimeStore store = SampleStore();
    const std::size_t full = Write(ChangedSettings(), store).size();
    for (std::size_t limit : {std::size_t{0}, std::size_t{100}, full - 1}) {
        SCOPED_TRACE(limit);
        FailingSink sink(limit);
        EXPECT_FALSE(WriteDocument(sink, SettingsVersions(ChangedSettings()), store, {}));
    }
    FailingSink roomy(full);
    EXPECT_TRUE(WriteDocument(roomy, SettingsVersions(ChangedSettings()), store, {}));
}
