/*
 * Tests the block that the writer puts after the sections. It must carry versioned settings and
 * own holidays through a round trip, add nothing when there is nothing to keep, and be reported
 * and ignored when it is damaged, foreign or newer. The helpers write a document to memory, read
 * it back, find the block's marker and patch 32-bit words in place. Each test builds bytes with
 * Write, may damage or splice them, then reads them and compares the settings and the notice text.
 */
#include "Samples.h"
#include "holidays/HolidayPresets.h"
#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/detail/ExtensionBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::byte>;

Bytes Write(const SettingsVersions& versions, const TimeStore& store = {})
{
    MemoryByteSink sink;
    // The printer codes are fixed, so two writes of equal settings and store compare byte for
    // byte.
    EXPECT_TRUE(WriteDocument(sink, versions, store, PrinterCodes{3, 1}));
    return sink.Bytes();
}

ReadResult Read(const Bytes& bytes, Document& doc)
{
    MemoryByteSource source = SourceOf(bytes);
    return ReadDocument(source, doc);
}

// Offset of the marker's first occurrence, or bytes.size() when there is none; the tests use the
// latter to mean the file has no block.
std::size_t MarkerAt(const Bytes& bytes)
{
    const auto at =
        std::search(bytes.begin(), bytes.end(), detail::kExtensionMarker.begin(), detail::kExtensionMarker.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

// Copies 4 bytes in host byte order; the caller keeps at + 4 within the buffer.
std::uint32_t U32At(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Three versions: a raise in 07/2026, Berlin's holidays and a company day
// from 2027 on; the name holds for all.
SettingsVersions Versioned()
{
    Settings first = ChangedSettings();
    // This own holiday is set in the first version and is only kept in the block.
    first.ownHolidays.push_back({u"Betriebsausflug", OwnHolidayKind::OneDate, 6, 19, 0, 2025, 2025, true});
    SettingsVersions versions(first);
    versions.Edit(versions.AddFrom({2026, 7}), [](Settings& s) {
        s.pay.hourlyWage = 23.5;
        s.breaks[2] = 0.75 / 24;
    });
    versions.Edit(versions.AddFrom({2027, 1}), [](Settings& s) {
        ApplyHolidayPreset(*FindHolidayPreset("BE"), s.holidayTicks, s.ownHolidays);
        s.ownHolidays.push_back({u"Firmenjubiläum", OwnHolidayKind::FromEaster, 1, 1, 3, 2027, 2100, false});
        s.vacationDaysPerYear = 31;
        s.name = u"Neu für alle";
    });
    return versions;
}

}  // namespace

TEST(ExtensionBlockTest, ADocumentWithNothingForTheBlockStaysAsItWas)
{
    const SettingsVersions plain(SectionsOnly(ChangedSettings()));
    const Bytes today = Write(plain);
    // With nothing only the block keeps, the file ends right after the sections.
    EXPECT_EQ(MarkerAt(today), today.size());
    // A version added and removed again leaves no trace.
    SettingsVersions undone = plain;
    undone.AddFrom({2030, 5});
    ASSERT_TRUE(undone.Remove(1));
    // Adding and then removing a version must give back exactly the bytes written before.
    EXPECT_EQ(Write(undone), today);
}

TEST(ExtensionBlockTest, VersionsAndOwnHolidaysComeBackEqual)
{
    const SettingsVersions versions = Versioned();
    ASSERT_EQ(versions.Count(), 3u);
    // The name set in the newest version shows up in version 0 as well.
    EXPECT_EQ(versions[0].settings.name, u"Neu für alle");
    TimeStore store;
    store.MutableData(2026, 7, 0, 0) = {8.0 / 24, 0, 1, 0};
    const Bytes bytes = Write(versions, store);
    ASSERT_LT(MarkerAt(bytes), bytes.size());

    Document doc;
    const ReadResult result = Read(bytes, doc);
    ASSERT_EQ(result.status, ReadStatus::Read) << result.message;
    EXPECT_EQ(result.notice, "");
    EXPECT_EQ(doc.settings, versions);
    EXPECT_TRUE(doc.store == store);
    // Writing the read document again gives the same bytes, so the read lost nothing.
    EXPECT_EQ(Write(doc.settings, doc.store), bytes);

    // The sections alone, as a reader that stops after them sees the file,
    // are the newest version without what only the block keeps.
    const Bytes sections(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(MarkerAt(bytes)));
    Document sectionsOnly;
    ASSERT_EQ(Read(sections, sectionsOnly).status, ReadStatus::Read);
    EXPECT_EQ(sectionsOnly.settings, SettingsVersions(SectionsOnly(versions.Newest())));
}

TEST(ExtensionBlockTest, ADamagedOrUnknownBlockIsReportedAndTheSectionsStillLoad)
{
    const SettingsVersions versions = Versioned();
    const Bytes good = Write(versions);
    const std::size_t marker = MarkerAt(good);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* notice;
    };
    const Case cases[] = {
        {"a flipped byte in a record", [marker](Bytes& b) { b[marker + 40] ^= std::byte{1}; }, "Prüfsumme"},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 9); }, "länger als die Datei"},
        {"a later format", [marker](Bytes& b) { PutU32(b, marker + 8, 2); }, "neueren Programmversion"},
        {"another marker", [marker](Bytes& b) { b[marker + 3] = std::byte{'Y'}; }, "nicht kennt"},
        {"only the marker", [marker](Bytes& b) { b.resize(marker + 8); }, "nicht kennt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        c.damage(bytes);
        Document doc;
        const ReadResult result = Read(bytes, doc);
        ASSERT_EQ(result.status, ReadStatus::Read) << result.message;
        EXPECT_NE(result.notice.find(c.notice), std::string::npos) << result.notice;
        // In every case the block is dropped, and only the single version built from the sections
        // remains.
        ASSERT_EQ(doc.settings.Count(), 1u);
        EXPECT_EQ(doc.settings.Newest(), SectionsOnly(versions.Newest()));
    }
}

TEST(ExtensionBlockTest, RecordsOfALaterVersionArePassedOver)
{
    const SettingsVersions versions = Versioned();
    Bytes bytes = Write(versions);
    const std::size_t marker = MarkerAt(bytes);
    // Records start after the 8 marker bytes and a 12-byte header; the header's length word is at
    // marker + 16.
    const std::size_t head = marker + 8 + 12;
    const Bytes record{std::byte{'X'}, std::byte{'T'}, std::byte{'R'}, std::byte{'A'}, std::byte{2},
                       std::byte{0},   std::byte{0},   std::byte{0},   std::byte{7},   std::byte{9}};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(head), record.begin(), record.end());
    // The length grows by the 10 inserted bytes, so the header still spans the records.
    const std::uint32_t length = U32At(bytes, marker + 16) + static_cast<std::uint32_t>(record.size());
    PutU32(bytes, marker + 16, length);
    // The checksum covers marker to end of records (20 + length bytes) and sits right after them,
    // so it is recomputed to make the unknown record the only difference.
    PutU32(bytes, head + length, detail::Crc32(0, std::span(bytes).subspan(marker, 20 + length)));

    Document doc;
    const ReadResult result = Read(bytes, doc);
    ASSERT_EQ(result.status, ReadStatus::Read) << result.message;
    EXPECT_EQ(result.notice, "");
    EXPECT_EQ(doc.settings, versions);
}

TEST(ExtensionBlockTest, SectionsChangedByAnotherProgramBecomeTheNewestVersion)
{
    // Another program changed the wage in the sections in place and kept the
    // bytes after them.
    const SettingsVersions versions = Versioned();
    const Bytes ours = Write(versions);
    Settings changed = SectionsOnly(versions.Newest());
    changed.pay.hourlyWage = 99;
    Bytes theirs = Write(SettingsVersions(changed));
    // The other program kept the sections' size, so the block from our file can be appended
    // unchanged.
    ASSERT_EQ(theirs.size(), MarkerAt(ours));
    theirs.insert(theirs.end(), ours.begin() + static_cast<std::ptrdiff_t>(MarkerAt(ours)), ours.end());

    Document doc;
    const ReadResult result = Read(theirs, doc);
    ASSERT_EQ(result.status, ReadStatus::Read) << result.message;
    EXPECT_NE(result.notice.find("mit einem anderen Programm geändert"), std::string::npos) << result.notice;
    // The notice names the month from which the newest version applies.
    EXPECT_NE(result.notice.find("ab 01/2027"), std::string::npos) << result.notice;
    ASSERT_EQ(doc.settings.Count(), 3u);
    Settings expected = versions.Newest();
    expected.pay.hourlyWage = 99;
    EXPECT_EQ(doc.settings.Newest(), expected);
    // The older versions stay as written; only the newest takes the changed wage.
    EXPECT_EQ(doc.settings[0], versions[0]);
    EXPECT_EQ(doc.settings[1], versions[1]);
}
