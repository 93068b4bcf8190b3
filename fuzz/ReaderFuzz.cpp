// Feeds any bytes to the document reader. The first byte picks what comes
// before the rest: nothing (marker and all are fuzzed), the current marker,
// or an empty old-layout time block (so that the old layout's later sections
// are reached without megabytes of input). A file that reads must write and
// read back to the very same bytes.

#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/MemoryByteSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A prefix, then the fuzzer's bytes, without copying either.
class TwoPartSource final : public ByteSource {
public:
    TwoPartSource(std::span<const std::byte> head, std::span<const std::byte> tail) : m_head(head), m_tail(tail) {}

    std::size_t Read(std::byte* out, std::size_t size) override
    {
        std::size_t done = 0;
        while (done < size && m_position < Total()) {
            const bool inHead = m_position < m_head.size();
            const auto part = inHead ? m_head.subspan(m_position) : m_tail.subspan(m_position - m_head.size());
            const std::size_t n = std::min(size - done, part.size());
            std::memcpy(out + done, part.data(), n);
            done += n;
            m_position += n;
        }
        return done;
    }
    std::uint64_t BytesLeft() const override { return Total() - m_position; }
    bool Rewind() override
    {
        m_position = 0;
        return true;
    }

private:
    std::size_t Total() const { return m_head.size() + m_tail.size(); }

    std::span<const std::byte> m_head;
    std::span<const std::byte> m_tail;
    std::size_t m_position = 0;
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
    static const std::vector<std::byte> oldTimeBlock(1212u * 31u * 6u * 16u);
    static const std::vector<std::byte> marker = [] {
        std::vector<std::byte> bytes(8);
        const double value = 6543247.0;
        std::memcpy(bytes.data(), &value, 8);
        return bytes;
    }();
    std::span<const std::byte> head;
    switch (data[0] % 3) {
        case 1:
            head = marker;
            break;
        case 2:
            head = oldTimeBlock;
            break;
        default:
            break;
    }
    TwoPartSource source(head, std::as_bytes(std::span(data + 1, size - 1)));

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
