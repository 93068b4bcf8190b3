// Reading a document whose extension block holds many tiny records: the
// reader's time and its peak of heap bytes, which must stay within a small
// multiple of the file.

#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/MemoryByteSource.h"
#include "persistence/detail/ExtensionBlock.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> g_heapNow{0};
std::atomic<std::size_t> g_heapPeak{0};

void Count(void* p)
{
    if (!p)
        return;
    const std::size_t now = g_heapNow += malloc_usable_size(p);
    std::size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void AppendU32(std::vector<std::byte>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>(value >> shift));
}

// A document with default settings and an empty store, then a block of
// `records` VERS records of the first month, each naming no setting.
std::vector<std::byte> TinyRecordsFile(std::size_t records)
{
    MemoryByteSink sink;
    WriteDocument(sink, SettingsVersions{}, TimeStore{}, PrinterCodes{});
    std::vector<std::byte> file = sink.Bytes();
    const std::uint32_t sectionsCrc = detail::Crc32(0, file);
    std::vector<std::byte> block(detail::kExtensionMarker.begin(), detail::kExtensionMarker.end());
    AppendU32(block, static_cast<std::uint32_t>(detail::kExtensionVersion));
    AppendU32(block, sectionsCrc);
    AppendU32(block, static_cast<std::uint32_t>(records * 20));
    for (std::size_t i = 0; i < records; ++i) {
        for (const char c : {'V', 'E', 'R', 'S'})
            block.push_back(static_cast<std::byte>(c));
        AppendU32(block, 12);
        AppendU32(block, 2000);
        AppendU32(block, 1);
        AppendU32(block, 0);
    }
    AppendU32(block, detail::Crc32(0, block));
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

void ReadMillionTinyVersionRecords(benchmark::State& state)
{
    const std::vector<std::byte> file = TinyRecordsFile(1'000'000);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_heapNow.load();
        g_heapPeak = before;
        MemoryByteSource source(file);
        Document doc;
        benchmark::DoNotOptimize(ReadDocument(source, doc));
        peak = std::max(peak, g_heapPeak.load() - before);
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(ReadMillionTinyVersionRecords)->Unit(benchmark::kMillisecond);

}  // namespace

// Every heap byte is counted, so that the peak shows.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    Count(p);
    return p;
}

void operator delete(void* p) noexcept
{
    if (p)
        g_heapNow -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
