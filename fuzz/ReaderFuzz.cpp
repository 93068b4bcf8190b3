// Feeds any bytes to the document reader. The first byte picks what comes
// before the rest: nothing (marker and all are fuzzed), the current marker,
// an empty old-layout time block (so that the old layout's settings are
// reached without megabytes of input), or that block and, after as many of
// the fuzzer's bytes as the next two bytes say, an empty old text block (so
// that the old layout's last sections are reached too). A file that reads
// must write and read back to the very same bytes.

#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/MemoryByteSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kOldTimeBlock = 1212u * 31u * 6u * 16u;
constexpr std::size_t kOldTextBlock = 1212u * 31u * 257u;

// The files handed to the reader. The zeros of the old layout's blocks are
// written once; each input puts its bytes in and takes them out again.
class Files {
public:
    std::span<const std::byte> Compose(const std::uint8_t* data, std::size_t size)
    {
        const auto input = std::as_bytes(std::span(data + 1, size - 1));
        switch (data[0] % 4) {
            case 1: {
                const double marker = 6543247.0;
                m_current.resize(8 + input.size());
                std::memcpy(m_current.data(), &marker, 8);
                std::copy(input.begin(), input.end(), m_current.begin() + 8);
                return m_current;
            }
            case 2:
                return Old(input, {});
            case 3: {
                if (input.size() < 2)
                    return Old(input, {});
                // Two bytes say how many of the rest are sections 2 to 9.
                const std::size_t split = std::min(input.size() - 2, std::to_integer<std::size_t>(input[0]) |
                                                                         std::to_integer<std::size_t>(input[1]) << 8);
                return Old(input.subspan(2, split), input.subspan(2 + split));
            }
            default:
                return input;
        }
    }

    // Back to zeros where the last input wrote into the old layout.
    void Clean()
    {
        for (const auto& [at, size] : m_dirty)
            std::fill_n(m_old.begin() + static_cast<std::ptrdiff_t>(at), size, std::byte{0});
        m_dirty.clear();
    }

private:
    // The empty old time block, `settings`, and when `afterTexts` is not
    // null, the empty old text block and `afterTexts`.
    std::span<const std::byte> Old(std::span<const std::byte> settings, std::span<const std::byte> afterTexts)
    {
        const bool withTexts = afterTexts.data() != nullptr;
        const std::size_t textsAt = kOldTimeBlock + settings.size();
        const std::size_t restAt = textsAt + (withTexts ? kOldTextBlock : 0);
        const std::size_t total = restAt + afterTexts.size();
        if (m_old.size() < total)
            m_old.resize(total);
        Put(kOldTimeBlock, settings);
        Put(restAt, afterTexts);
        return {m_old.data(), total};
    }

    void Put(std::size_t at, std::span<const std::byte> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), m_old.begin() + static_cast<std::ptrdiff_t>(at));
        m_dirty.push_back({at, bytes.size()});
    }

    std::vector<std::byte> m_current;
    std::vector<std::byte> m_old;
    std::vector<std::pair<std::size_t, std::size_t>> m_dirty;
};

std::vector<std::byte> Write(const Document& doc)
{
    MemoryByteSink sink;
    if (!WriteDocument(sink, doc.settings, doc.store, doc.printer.value_or(PrinterCodes{})))
        std::abort();
    return sink.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static Files files;
    MemoryByteSource source(files.Compose(data, size));
    struct CleanAfterwards {
        ~CleanAfterwards() { files.Clean(); }
    } clean;

    Document doc;
    const Document before = doc;
    const ReadResult result = ReadDocument(source, doc);
    if (result.status != ReadStatus::Read) {
        // All or nothing: a failed read leaves the document as it was.
        if (!(doc.store == before.store) || doc.printer != before.printer || result.message.empty())
            std::abort();
        return 0;
    }
    const std::vector<std::byte> first = Write(doc);
    MemoryByteSource again{std::span<const std::byte>(first)};
    Document reread;
    if (ReadDocument(again, reread).status != ReadStatus::Read || Write(reread) != first)
        std::abort();
    return 0;
}
