#include "persistence/detail/ExtensionBlock.h"

#include "persistence/ByteReader.h"
#include "persistence/MemoryByteSource.h"
#include "persistence/detail/SettingCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace detail {

namespace {

// Marker, version, sections checksum, length; the checksum after the records.
constexpr std::size_t kHeadBytes = 8 + 4 + 4 + 4;

// A version: its from-month, then its versioned settings by name.
constexpr std::array<std::byte, 4> kVersionRecord{std::byte{'V'}, std::byte{'E'}, std::byte{'R'}, std::byte{'S'}};
// The document-wide settings that only the block keeps, by name.
constexpr std::array<std::byte, 4> kDocumentRecord{std::byte{'D'}, std::byte{'O'}, std::byte{'C'}, std::byte{'U'}};

// Which settings a record names.
bool Versioned(const SettingDeclaration& setting)
{
    return setting.versioned;
}
bool VersionedInBlock(const SettingDeclaration& setting)
{
    return setting.versioned && setting.InBlock();
}
bool DocumentWideInBlock(const SettingDeclaration& setting)
{
    return !setting.versioned && setting.InBlock();
}
using Names = bool (*)(const SettingDeclaration&);

void AppendU32(std::vector<std::byte>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>(value >> shift));
}

void AppendBytes(std::vector<std::byte>& out, std::span<const std::byte> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A count, then each setting that `names` takes: its name and its value.
void AppendValues(std::vector<std::byte>& out, const Settings& settings, Names names)
{
    const std::size_t countAt = out.size();
    AppendU32(out, 0);
    std::uint32_t count = 0;
    for (const SettingDeclaration& setting : SettingDeclarations()) {
        if (!names(setting))
            continue;
        out.push_back(static_cast<std::byte>(setting.name.size()));
        AppendBytes(out, std::as_bytes(std::span(setting.name)));
        const std::vector<std::byte> value = EncodeSetting(setting, settings);
        AppendU32(out, static_cast<std::uint32_t>(value.size()));
        AppendBytes(out, value);
        ++count;
    }
    for (int i = 0; i < 4; ++i)
        out[countAt + static_cast<std::size_t>(i)] = static_cast<std::byte>(count >> (8 * i));
}

void AppendRecord(std::vector<std::byte>& block, const std::array<std::byte, 4>& type,
                  std::span<const std::byte> content)
{
    AppendBytes(block, type);
    AppendU32(block, static_cast<std::uint32_t>(content.size()));
    AppendBytes(block, content);
}

bool AllAtStart(const Settings& settings, Names names)
{
    const auto declarations = SettingDeclarations();
    return std::all_of(declarations.begin(), declarations.end(),
                       [&](const SettingDeclaration& setting) { return !names(setting) || setting.AtStart(settings); });
}

// Reads little-endian fields from a span; a read past its end fails it.
class Cursor {
public:
    explicit Cursor(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_failed; }
    std::size_t Left() const { return m_bytes.size() - m_at; }

    std::span<const std::byte> Take(std::size_t size)
    {
        if (m_failed || size > Left()) {
            m_failed = true;
            return {};
        }
        const std::span<const std::byte> taken = m_bytes.subspan(m_at, size);
        m_at += size;
        return taken;
    }
    std::uint32_t U32()
    {
        const std::span<const std::byte> p = Take(4);
        return p.empty() ? 0 : ByteReader::LoadU32(p.data());
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint8_t Byte()
    {
        const std::span<const std::byte> p = Take(1);
        return p.empty() ? 0 : static_cast<std::uint8_t>(p[0]);
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

std::string MonthText(const SettingsMonth& month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04d", month.month, month.year);
    return text;
}

// Decodes the values of a record, a count and then the entries, into
// `settings`: those of the settings it names that `names` takes. An unknown
// name is a setting of a later version, passed over. nullopt when the record
// is sound, else what is wrong with it.
std::optional<std::string> DecodeValues(std::span<const std::byte> values, Names names, Settings& settings)
{
    Cursor c(values);
    const std::uint32_t count = c.U32();
    if (c.Failed())
        return "der Datensatz unvollständig";
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::span<const std::byte> nameBytes = c.Take(c.Byte());
        const std::uint32_t length = c.U32();
        const std::span<const std::byte> value = c.Take(length);
        if (c.Failed())
            return "ein Eintrag reicht über seinen Datensatz hinaus";
        const std::string_view name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
        const SettingDeclaration* setting = FindSettingDeclaration(name);
        if (setting == nullptr || !names(*setting))
            continue;
        MemoryByteSource source(value);
        ByteReader reader(source);
        ReadSetting(reader, *setting, std::min<std::size_t>(length, kHolidayCount), settings);
        if (reader.Failed())
            return "der Wert von „" + std::string(name) + "“ ist ungültig (" + reader.Failure() + ")";
    }
    return std::nullopt;
}

struct VersionEntry {
    SettingsMonth from;
    std::span<const std::byte> values;  // the count and the entries
};

std::string Ignored(const std::string& reason)
{
    return "Die Ergänzungen am Ende der Datei (ältere Gültigkeiten der Einstellungen, eigene Feiertage und was "
           "sonst nur dort steht) wurden nicht gelesen: " +
           reason + ". Die Einstellungen der Datei gelten für alle Monate.";
}

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, std::span<const std::byte> bytes)
{
    // zlib takes at most an unsigned int at a time.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    uLong value = crc;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - at);
        value = crc32(value, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(value);
}

bool NeedsExtension(const SettingsVersions& versions)
{
    const auto inBlock = [](const SettingDeclaration& setting) { return setting.InBlock(); };
    return versions.Count() > 1 || !AllAtStart(versions.Newest(), inBlock);
}

std::vector<std::byte> EncodeExtension(const SettingsVersions& versions, std::uint32_t sectionsCrc,
                                       std::span<const std::byte> keptRecords)
{
    std::vector<std::byte> block;
    AppendBytes(block, kExtensionMarker);
    AppendU32(block, static_cast<std::uint32_t>(kExtensionVersion));
    AppendU32(block, sectionsCrc);
    const std::size_t lengthAt = block.size();
    AppendU32(block, 0);
    std::vector<std::byte> content;
    for (const SettingsVersions::Version& version : versions.All()) {
        content.clear();
        AppendU32(content, static_cast<std::uint32_t>(version.from.year));
        AppendU32(content, static_cast<std::uint32_t>(version.from.month));
        AppendValues(content, version.settings, Versioned);
        AppendRecord(block, kVersionRecord, content);
    }
    // Only when needed: without it the block is what earlier programs wrote.
    if (!AllAtStart(versions.Newest(), DocumentWideInBlock)) {
        content.clear();
        AppendValues(content, versions.Newest(), DocumentWideInBlock);
        AppendRecord(block, kDocumentRecord, content);
    }
    AppendBytes(block, keptRecords);
    const auto length = static_cast<std::uint32_t>(block.size() - kHeadBytes);
    for (int i = 0; i < 4; ++i)
        block[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::byte>(length >> (8 * i));
    AppendU32(block, Crc32(0, block));
    return block;
}

// 1. the frame: marker, version, length, checksum; 2. the records; 3. the
// document-wide settings; 4. the versions from the newest back, each starting
// from the one after it; 5. the sections' checksum.
std::string DecodeExtension(std::span<const std::byte> tail, const std::function<std::uint32_t()>& sectionsCrc,
                            SettingsVersions& versions, KeptExtension& kept, bool& damaged)
{
    // Every way out before the records are read leaves the block unread.
    damaged = true;
    // 1
    if (tail.size() < kHeadBytes + 4 || !std::equal(kExtensionMarker.begin(), kExtensionMarker.end(), tail.begin()))
        return "Hinter dem letzten Abschnitt der Datei stehen Daten, die dieses Programm nicht kennt; sie wurden "
               "nicht gelesen.";
    Cursor head(tail.subspan(kExtensionMarker.size()));
    const std::int32_t version = head.I32();
    const std::uint32_t storedSectionsCrc = head.U32();
    const std::uint32_t length = head.U32();
    if (version > kExtensionVersion) {
        damaged = false;
        kept.block.assign(tail.begin(), tail.end());
        return "Die Datei enthält Ergänzungen einer neueren Programmversion (Format " + std::to_string(version) +
               "); sie wurden nicht gelesen. Sie bleiben in der Datei, solange die Einstellungen hier nicht geändert "
               "werden.";
    }
    if (version != kExtensionVersion)
        return Ignored("ihr Format " + std::to_string(version) + " gibt es nicht");
    if (length > tail.size() - kHeadBytes - 4)
        return Ignored("sie sind länger als die Datei");
    const std::span<const std::byte> checked = tail.subspan(0, kHeadBytes + length);
    if (Crc32(0, checked) != ByteReader::LoadU32(tail.data() + kHeadBytes + length))
        return Ignored("ihre Prüfsumme stimmt nicht");

    // 2
    std::vector<VersionEntry> entries;
    std::vector<std::span<const std::byte>> documentWide;
    std::vector<std::byte> unknown;
    Cursor records(checked.subspan(kHeadBytes));
    while (records.Left() > 0) {
        const std::span<const std::byte> type = records.Take(4);
        const std::uint32_t size = records.U32();
        const std::span<const std::byte> content = records.Take(size);
        if (records.Failed())
            return Ignored("ein Datensatz reicht über ihr Ende hinaus");
        if (std::equal(type.begin(), type.end(), kDocumentRecord.begin())) {
            documentWide.push_back(content);
            continue;
        }
        if (!std::equal(type.begin(), type.end(), kVersionRecord.begin())) {
            // A record of a later version, kept for writing back.
            AppendBytes(unknown, type);
            AppendU32(unknown, size);
            AppendBytes(unknown, content);
            continue;
        }
        Cursor c(content);
        VersionEntry entry;
        entry.from.year = c.I32();
        entry.from.month = c.I32();
        c.U32();  // the count
        if (c.Failed())
            return Ignored("eine Gültigkeit ist unvollständig");
        // Checked here, not after: at most one version a month is ever held.
        const SettingsMonth& from = entry.from;
        if (entries.empty()
                ? from != kFirstSettingsMonth
                : from.month < 1 || from.month > 12 || from <= entries.back().from || from > kLastSettingsMonth)
            return Ignored("die Monate der Gültigkeiten sind nicht aufsteigend");
        entry.values = content.subspan(8);
        entries.push_back(entry);
    }

    // 3. The document-wide settings go into the newest version, which
    // shares them with the others.
    Settings newest = versions.Newest();
    for (const std::span<const std::byte> values : documentWide)
        if (const std::optional<std::string> wrong = DecodeValues(values, DocumentWideInBlock, newest))
            return Ignored("in den Einstellungen für das ganze Dokument ist " + *wrong);
    if (entries.empty()) {
        versions = SettingsVersions(std::move(newest));
        damaged = false;
        kept.records = std::move(unknown);
        return {};
    }

    // 4. A version takes over the own holidays of the one after it unless
    // its record names them: what is held stays within a few times the
    // block's bytes, however the records repeat.
    const std::size_t heldAtMost = 4 * tail.size() + (std::size_t{1} << 20);
    std::size_t held = 0;
    std::vector<SettingsVersions::Version> read(entries.size());
    for (std::size_t i = entries.size(); i-- > 0;) {
        const bool isNewest = i + 1 == entries.size();
        Settings settings = isNewest ? newest : read[i + 1].settings;
        // Of the newest, the sections hold all but what only the block keeps.
        if (const std::optional<std::string> wrong =
                DecodeValues(entries[i].values, isNewest ? VersionedInBlock : Versioned, settings))
            return Ignored("in der Gültigkeit ab " + MonthText(entries[i].from) + " ist " + *wrong);
        for (const OwnHoliday& holiday : settings.ownHolidays)
            held += sizeof holiday + 2 * holiday.name.size();
        if (held > heldAtMost)
            return Ignored("sie wiederholen die eigenen Feiertage öfter, als ein Programm sie schreibt");
        read[i] = {entries[i].from, std::move(settings)};
    }
    const SettingsMonth newestFrom = read.back().from;
    if (!versions.Assign(std::move(read)))
        return Ignored("die Monate der Gültigkeiten sind nicht aufsteigend");
    damaged = false;
    kept.records = std::move(unknown);

    // 5
    if (sectionsCrc() != storedSectionsCrc)
        return "Die Einstellungen der Datei wurden mit einem anderen Programm geändert. Die geänderten Werte gelten "
               "ab " +
               MonthText(newestFrom) + ", die älteren Gültigkeiten bleiben, wie sie waren.";
    return {};
}

}  // namespace detail
