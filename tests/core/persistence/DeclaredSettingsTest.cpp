// Where a setting lives follows from its declaration alone. These tests walk
// the declarations, so a setting added to them is checked here without a line
// of its own; the test build of tests/declared runs them once more with one
// more setting of each kind.

#include "Samples.h"
#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/detail/ExtensionBlock.h"
#include "persistence/detail/SettingCodec.h"
#include "settings/SettingDeclarations.h"
#include "support/SettingChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using Bytes = std::vector<std::byte>;

Bytes Write(const SettingsVersions& versions)
{
    MemoryByteSink sink;
    EXPECT_TRUE(WriteDocument(sink, versions, TimeStore{}, PrinterCodes{}));
    return sink.Bytes();
}

// Reads `bytes` over a document whose every setting differs from the file's.
Document Read(const Bytes& bytes, std::string* notice = nullptr)
{
    Document doc;
    doc.settings = SettingsVersions(EverySettingChanged());
    MemoryByteSource source = SourceOf(bytes);
    const ReadResult result = ReadDocument(source, doc);
    EXPECT_EQ(result.status, ReadStatus::Read) << result.message;
    if (notice)
        *notice = result.notice;
    else
        EXPECT_EQ(result.notice, "");
    return doc;
}

std::size_t BlockAt(const Bytes& bytes)
{
    const auto at =
        std::search(bytes.begin(), bytes.end(), detail::kExtensionMarker.begin(), detail::kExtensionMarker.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

// The file as a reader that stops after the last section sees it.
Bytes Sections(const Bytes& bytes)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(BlockAt(bytes))};
}

void Append(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>(value >> shift));
}

void Append(Bytes& out, std::span<const std::byte> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// One entry of a record: the setting's name, then its value.
Bytes Entry(std::string_view name, const Bytes& value)
{
    Bytes entry{static_cast<std::byte>(name.size())};
    Append(entry, std::as_bytes(std::span(name)));
    Append(entry, static_cast<std::uint32_t>(value.size()));
    Append(entry, value);
    return entry;
}

// A record of document-wide settings: its count, then `entries`.
Bytes DocumentRecord(std::uint32_t count, const std::vector<Bytes>& entries)
{
    Bytes content;
    Append(content, count);
    for (const Bytes& entry : entries)
        Append(content, entry);
    Bytes record{std::byte{'D'}, std::byte{'O'}, std::byte{'C'}, std::byte{'U'}};
    Append(record, static_cast<std::uint32_t>(content.size()));
    Append(record, content);
    return record;
}

// `sections` and a block of `record` after them, every checksum right.
Bytes WithBlock(Bytes sections, const Bytes& record)
{
    const std::uint32_t sectionsCrc = detail::Crc32(0, sections);
    const std::size_t at = sections.size();
    Append(sections, detail::kExtensionMarker);
    Append(sections, static_cast<std::uint32_t>(detail::kExtensionVersion));
    Append(sections, sectionsCrc);
    Append(sections, static_cast<std::uint32_t>(record.size()));
    Append(sections, record);
    Append(sections, detail::Crc32(0, std::span(sections).subspan(at)));
    return sections;
}

bool DocumentWideInBlock(const SettingDeclaration& setting)
{
    return setting.InBlock() && !setting.versioned;
}

}  // namespace

#ifdef RERA_TEST_SETTINGS
TEST(DeclaredSettingsTest, TheTestBuildDeclaresASettingOfEachKind)
{
    const SettingDeclaration* rate = FindSettingDeclaration("test.rate");
    const SettingDeclaration* footLine = FindSettingDeclaration("test.footLine");
    const SettingDeclaration* lastSection = FindSettingDeclaration("test.lastSection");
    ASSERT_TRUE(rate && footLine && lastSection);
    EXPECT_TRUE(rate->InBlock() && rate->versioned);
    EXPECT_TRUE(footLine->InBlock() && !footLine->versioned);
    EXPECT_TRUE(!lastSection->InBlock() && !lastSection->versioned);
}
#endif

// A setting changed alone comes back; only a setting that just the block
// keeps brings the block, and a reader of the sections alone sees it at its
// start value.
TEST(DeclaredSettingsTest, EachSettingAloneComesBackWithTheBlockOnlyWhereItLives)
{
    const Bytes plain = Write(SettingsVersions());
    EXPECT_EQ(BlockAt(plain), plain.size());
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        Settings s;
        ChangeSetting(setting, s);
        const Bytes bytes = Write(SettingsVersions(s));
        EXPECT_EQ(BlockAt(bytes) < bytes.size(), setting.InBlock());
        EXPECT_EQ(Read(bytes).settings, SettingsVersions(s));
        EXPECT_EQ(Read(Sections(bytes)).settings, SettingsVersions(SectionsOnly(s)));
    }
}

// Two versions: every versioned setting differs between them, every
// document-wide one is changed and holds for both.
TEST(DeclaredSettingsTest, VersionedAndDocumentWideSettingsComeBackEqual)
{
    SettingsVersions versions(EverySettingChanged());
    versions.Edit(versions.AddFrom({2026, 7}), [](Settings& s) {
        for (const SettingDeclaration& setting : SettingDeclarations())
            if (setting.versioned)
                ChangeSetting(setting, s);
    });
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(setting.Same(versions[0].settings, versions[1].settings), !setting.versioned);
    }
    const Bytes bytes = Write(versions);
    const Document doc = Read(bytes);
    EXPECT_EQ(doc.settings, versions);
    EXPECT_EQ(Write(doc.settings), bytes);
    EXPECT_EQ(Read(Sections(bytes)).settings, SettingsVersions(SectionsOnly(versions.Newest())));
}

// The record of document-wide settings takes only those that just the block
// keeps: the sections win over a name they hold, and a versioned or unknown
// name is passed over.
TEST(DeclaredSettingsTest, ADocumentRecordTakesOnlyDocumentWideBlockSettings)
{
    const Bytes sections = Write(SettingsVersions());
    const Settings changed = EverySettingChanged();
    std::vector<Bytes> entries;
    for (const std::string_view name : {"name", "ownHolidays", "later.setting"}) {
        const SettingDeclaration* setting = FindSettingDeclaration(name);
        entries.push_back(Entry(name, setting ? detail::EncodeSetting(*setting, changed) : Bytes{std::byte{1}}));
    }
    Settings expected;
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (DocumentWideInBlock(setting)) {
            entries.push_back(Entry(setting.name, detail::EncodeSetting(setting, changed)));
            setting.Copy(changed, expected);
        }
    const Bytes bytes = WithBlock(sections, DocumentRecord(static_cast<std::uint32_t>(entries.size()), entries));
    EXPECT_EQ(Read(bytes).settings, SettingsVersions(expected));
}

// A damaged record of document-wide settings leaves the whole block unread;
// the sections still load.
TEST(DeclaredSettingsTest, ADamagedDocumentRecordLeavesTheBlockUnread)
{
    const Bytes sections = Write(SettingsVersions());
    struct Case {
        std::string name;
        Bytes record;
    };
    std::vector<Case> cases = {
        {"no count",
         {std::byte{'D'}, std::byte{'O'}, std::byte{'C'}, std::byte{'U'}, std::byte{0}, std::byte{0}, std::byte{0},
          std::byte{0}}},
        {"more entries than it holds", DocumentRecord(2, {Entry("later.setting", {})})},
    };
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (DocumentWideInBlock(setting))
            cases.push_back({"no value of " + std::string(setting.name), DocumentRecord(1, {Entry(setting.name, {})})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string notice;
        const Document doc = Read(WithBlock(sections, c.record), &notice);
        EXPECT_NE(notice.find("ganze Dokument"), std::string::npos) << notice;
        EXPECT_EQ(doc.settings, SettingsVersions());
    }
}
