// Feeds any bytes to the document reader. The first byte picks what comes
// before the rest: nothing (marker and all are fuzzed), the current marker,
// an empty old-layout time block (so that the old layout's settings are
// reached without megabytes of input), or that block and, after as many of
// the fuzzer's bytes as the next two bytes say, an empty old text block (so
// that the old layout's last sections are reached too); or, after the
// sections of an empty document, an extension block whose frame, length and
// checksums are made right around the fuzzer's bytes: as its records, or as
// the content of one VERS record (so that the records themselves are
// fuzzed, not the checksum). A file that reads must write and read back to
// the very same bytes.

#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/MemoryByteSource.h"
#include "persistence/detail/ExtensionBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kOldTimeBlock = 1212u * 31u * 6u * 16u;
constexpr std::size_t kOldTextBlock = 1212u * 31u * 257u;

// A file of the old layout: the fuzzer's bytes around runs of zeros that are
// never held in memory. Like a sparse file, it tells the reader where zeros
// lie, so the megabytes of empty blocks cost nothing per input.
class OldLayoutSource final : public ByteSource {
public:
    // The empty time block, `settings`, and when `afterTexts` is not null,
    // the empty text block and `afterTexts`.
    OldLayoutSource(std::span<const std::byte> settings, std::span<const std::byte> afterTexts)
    {
        m_parts = {{kOldTimeBlock, {}}, {settings.size(), settings}};
        if (afterTexts.data() != nullptr)
            m_parts.insert(m_parts.end(), {{kOldTextBlock, {}}, {afterTexts.size(), afterTexts}});
        for (const Part& part : m_parts)
            m_size += part.size;
    }

    std::size_t Read(std::byte* out, std::size_t size) override
    {
        std::size_t done = 0;
        while (done < size && m_position < m_size) {
            const auto [part, offset] = Find(m_position);
            const std::size_t n = std::min(size - done, part.size - offset);
            if (part.bytes.data() != nullptr)
                std::memcpy(out + done, part.bytes.data() + offset, n);
            else
                std::memset(out + done, 0, n);
            done += n;
            m_position += n;
        }
        return done;
    }
    std::uint64_t BytesLeft() const override { return m_size - m_position; }
    bool Rewind() override
    {
        m_position = 0;
        return true;
    }
    bool Skip(std::uint64_t size) override
    {
        if (size > BytesLeft())
            return false;
        m_position += static_cast<std::size_t>(size);
        return true;
    }
    std::uint64_t ZerosAhead() const override
    {
        if (m_position >= m_size)
            return 0;
        const auto [part, offset] = Find(m_position);
        return part.bytes.data() == nullptr ? part.size - offset : 0;
    }

private:
    struct Part {
        std::size_t size;
        std::span<const std::byte> bytes;  // none: zeros
    };

    std::pair<const Part&, std::size_t> Find(std::size_t position) const
    {
        std::size_t start = 0;
        for (const Part& part : m_parts) {
            if (position < start + part.size)
                return {part, position - start};
            start += part.size;
        }
        return {m_parts.back(), m_parts.back().size};
    }

    std::vector<Part> m_parts;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

std::vector<std::byte> Write(const Document& doc, const KeptExtension* kept = nullptr)
{
    MemoryByteSink sink;
    if (!WriteDocument(sink, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{}), kept))
        std::abort();
    return sink.Bytes();
}

void AppendU32(std::vector<std::byte>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>(value >> shift));
}

// The sections of an empty document, then a block of version 1 around
// `records`, its length and both checksums right.
void WithBlock(std::vector<std::byte>& file, std::span<const std::byte> records)
{
    static const std::vector<std::byte> sections = Write(Document{});
    file = sections;
    const std::size_t start = file.size();
    file.insert(file.end(), detail::kExtensionMarker.begin(), detail::kExtensionMarker.end());
    AppendU32(file, static_cast<std::uint32_t>(detail::kExtensionVersion));
    AppendU32(file, detail::Crc32(0, sections));
    AppendU32(file, static_cast<std::uint32_t>(records.size()));
    file.insert(file.end(), records.begin(), records.end());
    AppendU32(file, detail::Crc32(0, std::span(file).subspan(start)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto input = std::as_bytes(std::span(data + 1, size - 1));
    static std::vector<std::byte> current;
    std::optional<MemoryByteSource> memory;
    std::optional<OldLayoutSource> old;
    static std::vector<std::byte> record;
    switch (data[0] % 6) {
        case 1: {
            const double marker = 6543247.0;
            current.resize(8 + input.size());
            std::memcpy(current.data(), &marker, 8);
            std::copy(input.begin(), input.end(), current.begin() + 8);
            memory.emplace(current);
            break;
        }
        case 2:
            old.emplace(input, std::span<const std::byte>());
            break;
        case 3:
            if (input.size() < 2) {
                old.emplace(input, std::span<const std::byte>());
            } else {
                // Two bytes say how many of the rest are sections 2 to 9.
                const std::size_t split = std::min(input.size() - 2, std::to_integer<std::size_t>(input[0]) |
                                                                         std::to_integer<std::size_t>(input[1]) << 8);
                old.emplace(input.subspan(2, split), input.subspan(2 + split));
            }
            break;
        case 4:
            WithBlock(current, input);
            memory.emplace(current);
            break;
        case 5:
            record.clear();
            for (const char c : {'V', 'E', 'R', 'S'})
                record.push_back(static_cast<std::byte>(c));
            AppendU32(record, static_cast<std::uint32_t>(input.size()));
            record.insert(record.end(), input.begin(), input.end());
            WithBlock(current, record);
            memory.emplace(current);
            break;
        default:
            memory.emplace(input);
            break;
    }
    ByteSource& source = old ? static_cast<ByteSource&>(*old) : *memory;

    Document doc;
    const Document before = doc;
    const ReadResult result = ReadDocument(source, doc);
    if (result.status != ReadStatus::Read) {
        // All or nothing: a failed read leaves the document as it was.
        if (!(doc.store == before.store) || doc.printer != before.printer || result.message.empty())
            std::abort();
        return 0;
    }
    // What was kept unread goes out again, and reads back as kept.
    const std::vector<std::byte> first = Write(doc, &result.kept);
    MemoryByteSource again{std::span<const std::byte>(first)};
    Document reread;
    const ReadResult second = ReadDocument(again, reread);
    if (second.status != ReadStatus::Read || second.kept != result.kept || second.extensionDamaged ||
        Write(reread, &second.kept) != first)
        std::abort();
    return 0;
}
