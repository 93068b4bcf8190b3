#include "persistence/DocumentWriter.h"

#include "persistence/ByteSink.h"
#include "persistence/DocumentReader.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/detail/ExtensionBlock.h"
#include "persistence/detail/FileFormat.h"
#include "persistence/detail/SettingCodec.h"
#include "settings/SettingDeclarations.h"
#include "store/TimeStore.h"
#include "text/Win1252.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

using namespace detail;

namespace {

// Collects fields in a buffer and hands it to the sink in large pieces.
// After the first refused write everything else is dropped.
class BufferedWriter {
public:
    explicit BufferedWriter(ByteSink& sink) : m_sink(sink), m_buffer(std::make_unique<std::byte[]>(kCapacity)) {}

    bool Ok() const { return m_ok; }

    bool Flush()
    {
        if (m_ok && m_size > 0) {
            if (m_checksummed)
                m_crc = Crc32(m_crc, {m_buffer.get(), m_size});
            m_ok = m_sink.Write(m_buffer.get(), m_size);
        }
        m_size = 0;
        return m_ok;
    }

    // From now on the bytes written go into Checksum().
    void StartChecksum() { m_checksummed = true; }
    // The CRC-32 of every byte since StartChecksum, the buffer's included.
    std::uint32_t Checksum() { return Crc32(m_crc, {m_buffer.get(), m_size}); }

    // Room for `size` more bytes at the end of the buffer, at most kCapacity;
    // the caller fills all of them. The hot path of a large store: no
    // clearing, no growing.
    std::byte* Reserve(std::size_t size)
    {
        if (m_size + size > kCapacity)
            Flush();
        std::byte* at = m_buffer.get() + m_size;
        m_size += size;
        return at;
    }

    void Byte(std::uint8_t value) { *Reserve(1) = static_cast<std::byte>(value); }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    void Int32(std::int32_t value) { StoreU32(Reserve(4), static_cast<std::uint32_t>(value)); }
    void Double(double value) { StoreDouble(Reserve(8), value); }
    void Time(double value) { Double(TimeOfDay(value)); }
    void Colour(std::uint32_t value) { StoreU32(Reserve(4), value); }

    void Units(std::u16string_view text)
    {
        std::byte* p = Reserve(2 * text.size());
        for (const char16_t u : text) {
            *p++ = static_cast<std::byte>(u & 0xFF);
            *p++ = static_cast<std::byte>(u >> 8);
        }
    }

    void WideString(std::u16string_view text)
    {
        // A count beyond int32 cannot be written; no setting comes near it.
        text = text.substr(0, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2));
        Int32(static_cast<std::int32_t>(text.size()));
        for (std::size_t at = 0; at < text.size(); at += kCapacity / 2)
            Units(text.substr(at, kCapacity / 2));
    }

    // A store text: Windows-1252 bytes out as UTF-16, one unit per byte.
    void StoreText(std::string_view bytes)
    {
        Int32(static_cast<std::int32_t>(bytes.size()));
        std::byte* p = Reserve(2 * bytes.size());
        for (const char c : bytes) {
            const char16_t u = Win1252ByteToUnicode(static_cast<unsigned char>(c));
            *p++ = static_cast<std::byte>(u & 0xFF);
            *p++ = static_cast<std::byte>(u >> 8);
        }
    }

    void OwnHolidayList(const OwnHolidays& holidays)
    {
        Int32(static_cast<std::int32_t>(holidays.size()));
        for (const OwnHoliday& holiday : holidays) {
            WideString(holiday.name);
            Byte(static_cast<std::uint8_t>(holiday.kind));
            Byte(static_cast<std::uint8_t>(holiday.month));
            Byte(static_cast<std::uint8_t>(holiday.day));
            Int32(holiday.easterOffset);
            Int32(holiday.firstYear);
            Int32(holiday.lastYear);
            Flag(holiday.ticked);
        }
    }

    void Font(const FontSetting& font)
    {
        // The name length is one byte: a longer face name is cut.
        const std::u16string_view name = std::u16string_view(font.name).substr(0, 255);
        Byte(font.charset);
        Colour(font.color);
        Byte(static_cast<std::uint8_t>(name.size()));
        Units(name);
        Byte(font.pitch);
        Int32(font.pixelsPerInch);
        Int32(font.size);
        Byte(font.style);
    }

    static void StoreU32(std::byte* p, std::uint32_t v)
    {
        p[0] = static_cast<std::byte>(v);
        p[1] = static_cast<std::byte>(v >> 8);
        p[2] = static_cast<std::byte>(v >> 16);
        p[3] = static_cast<std::byte>(v >> 24);
    }
    static void StoreDouble(std::byte* p, double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        StoreU32(p, static_cast<std::uint32_t>(bits));
        StoreU32(p + 4, static_cast<std::uint32_t>(bits >> 32));
    }

private:
    static constexpr std::size_t kCapacity = 256 * 1024;

    ByteSink& m_sink;
    std::unique_ptr<std::byte[]> m_buffer;
    std::size_t m_size = 0;
    bool m_ok = true;
    bool m_checksummed = false;
    std::uint32_t m_crc = 0;
};

bool HasTimeCells(const MonthData& month)
{
    for (const auto& row : month.data)
        for (const TimeCell& cell : row)
            if (cell.rowShown != 0 || cell.isSet != 0)
                return true;
    return false;
}

bool HasTexts(const std::array<TextCell, kRowCount>& texts)
{
    return std::any_of(texts.begin(), texts.end(), [](const TextCell& t) { return t.isSet != 0; });
}

// A month with no shown extra row and no set cell is a 0 flag.
void WriteTimeBlock(BufferedWriter& w, const TimeStore& store)
{
    for (int y = kFirstYear; y <= kLastYear && w.Ok(); ++y) {
        for (int m = 1; m <= 12; ++m) {
            const MonthData* month = store.Month(y, m);
            const bool present = month && HasTimeCells(*month);
            w.Flag(present);
            if (!present)
                continue;
            for (const auto& row : month->data) {
                for (const TimeCell& cell : row) {
                    if (cell.isSet == 0) {
                        std::byte* p = w.Reserve(2);
                        p[0] = static_cast<std::byte>(cell.rowShown != 0);
                        p[1] = std::byte{0};
                        continue;
                    }
                    std::byte* p = w.Reserve(14);
                    p[0] = static_cast<std::byte>(cell.rowShown != 0);
                    p[1] = std::byte{1};
                    BufferedWriter::StoreDouble(p + 2, cell.time);
                    BufferedWriter::StoreU32(p + 10, static_cast<std::uint32_t>(cell.code));
                }
            }
        }
    }
}

// "Bemerkungen" or "Ticket"; a month without a set entry is a 0 flag.
void WriteTextBlock(BufferedWriter& w, const TimeStore& store, bool remarks)
{
    for (int y = kFirstYear; y <= kLastYear && w.Ok(); ++y) {
        for (int m = 1; m <= 12; ++m) {
            const MonthData* month = store.Month(y, m);
            const auto* texts = month ? (remarks ? &month->remarks : &month->tickets) : nullptr;
            const bool present = texts && HasTexts(*texts);
            w.Flag(present);
            if (!present)
                continue;
            for (const TextCell& text : *texts) {
                w.Flag(text.isSet != 0);
                if (text.isSet != 0)
                    w.StoreText(text.Text());
            }
        }
    }
}

void WriteSetting(BufferedWriter& w, const SettingDeclaration& setting, std::size_t ticks, const Settings& s)
{
    switch (setting.encoding) {
        case SettingEncoding::Number:
            w.Double(setting.In<double>(s));
            break;
        case SettingEncoding::Time:
            w.Time(setting.In<double>(s));
            break;
        case SettingEncoding::WholeNumber:
            w.Int32(setting.In<std::int32_t>(s));
            break;
        case SettingEncoding::Flag:
            w.Flag(setting.In<bool>(s));
            break;
        case SettingEncoding::Colour:
            w.Colour(setting.In<std::uint32_t>(s));
            break;
        case SettingEncoding::Text:
            w.WideString(setting.In<std::u16string>(s));
            break;
        case SettingEncoding::Font:
            w.Font(setting.In<FontSetting>(s));
            break;
        case SettingEncoding::HolidayTicks:
            for (std::size_t i = 0; i < ticks; ++i)
                w.Flag(setting.In<HolidayTicks>(s)[i]);
            break;
        case SettingEncoding::OwnHolidays:
            w.OwnHolidayList(setting.In<OwnHolidays>(s));
            break;
    }
}

void WriteSettingsSection(BufferedWriter& w, SettingsSection section, const Settings& s)
{
    for (const SettingDeclaration& setting : SettingDeclarations())
        if (SectionHolds(section, setting))
            WriteSetting(w, setting, TickSectionEntries(section), s);
}

}  // namespace

std::vector<std::byte> detail::EncodeSetting(const SettingDeclaration& setting, const Settings& settings)
{
    MemoryByteSink sink;
    BufferedWriter w(sink);
    WriteSetting(w, setting, kHolidayCount, settings);
    w.Flush();
    return std::move(sink.Bytes());
}

bool WriteDocument(ByteSink& sink, const SettingsVersions& versions, const TimeStore& store,
                   const PrinterCodes& printer, const KeptExtension* kept)
{
    // The sections hold the newest version; the older ones and the settings
    // of no section go into the extension block, checksummed with them.
    const Settings& s = versions.Newest();
    const bool laterBlock = kept && !kept->block.empty();
    const bool extended = !laterBlock && (NeedsExtension(versions) || (kept && !kept->records.empty()));
    BufferedWriter w(sink);
    if (extended)
        w.StartChecksum();
    for (const LayoutPart& part : kCurrentLayout) {
        switch (part.part) {
            case Part::Marker:
                w.Double(kCurrentMarker);
                break;
            case Part::Settings:
                WriteSettingsSection(w, part.section, s);
                break;
            case Part::TimeBlock:
                WriteTimeBlock(w, store);
                break;
            case Part::RemarkBlock:
            case Part::TicketBlock:
                WriteTextBlock(w, store, part.part == Part::RemarkBlock);
                break;
            case Part::PaperSize:
                w.Int32(printer.paperSize);
                break;
            case Part::Orientation:
                w.Int32(printer.orientation);
                break;
            case Part::CarryOver:
                for (int y = kFirstYear; y <= kLastYear; ++y)
                    for (int m = 1; m <= 12; ++m)
                        w.Double(store.CarryOverHours(y, m));
                break;
            case Part::OldTimeBlock:
            case Part::OldRemarkBlock:
                break;  // read, never written
        }
    }
    if (extended || laterBlock) {
        const std::vector<std::byte> block =
            laterBlock
                ? kept->block
                : EncodeExtension(versions, w.Checksum(),
                                  kept ? std::span<const std::byte>(kept->records) : std::span<const std::byte>());
        for (std::size_t at = 0; at < block.size() && w.Ok(); at += 4096) {
            const std::size_t n = std::min<std::size_t>(4096, block.size() - at);
            std::memcpy(w.Reserve(n), block.data() + at, n);
        }
    }
    return w.Flush();
}
