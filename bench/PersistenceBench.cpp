// Writing and reading whole documents: a store with every month full, in
// memory and through files, against a plain read of the same file, with a
// warm heap and a fresh one (a first load in a process); and a typical year,
// loaded from a file and written and read in memory.

#include "FullDocument.h"
#include "persistence/DocumentReader.h"
#include "persistence/DocumentWriter.h"
#include "persistence/MemoryByteSink.h"
#include "persistence/MemoryByteSource.h"
#include "persistence/OptionsFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A year as one person fills it: workdays of 2024 with two pairs, a ticket on
// every third day and a remark on every tenth.
Document TypicalYear()
{
    Document d;
    for (int m = 1; m <= 12; ++m)
        for (int day = 1; day <= 28; ++day) {
            if (day % 7 == 6 || day % 7 == 0)
                continue;
            const int row = (day - 1) * kRowsPerDay;
            for (int c = 0; c < 4; ++c)
                d.store.MutableData(2024, m, row, c) = {(8.0 + 2.25 * c) / 24, 0, 1, 0};
            if (day % 3 == 0) {
                d.store.MutableTicket(2024, m, row).isSet = 1;
                d.store.MutableTicket(2024, m, row).SetText("PRJ-4711");
            }
            if (day % 10 == 0) {
                d.store.MutableRemark(2024, m, row).isSet = 1;
                d.store.MutableRemark(2024, m, row).SetText("Arzt +15,50");
            }
        }
    return d;
}

std::vector<std::byte> Bytes(const Document& doc)
{
    MemoryByteSink sink;
    WriteDocument(sink, doc.settings, doc.store, PrinterCodes{});
    return sink.Bytes();
}

const std::vector<std::byte>& FullBytes()
{
    static const std::vector<std::byte> bytes = Bytes(FullDocument());
    return bytes;
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void WriteFullToMemory(benchmark::State& state)
{
    const Document& doc = FullDocument();
    const std::size_t size = FullBytes().size();
    // One buffer for all rounds: the figure is the writer's, not the page faults of fresh memory.
    MemoryByteSink sink;
    sink.Bytes().reserve(size);
    for (auto _ : state) {
        sink.Bytes().clear();
        WriteDocument(sink, doc.settings, doc.store, PrinterCodes{});
        benchmark::DoNotOptimize(sink.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void ReadFullFromMemory(benchmark::State& state)
{
    const std::vector<std::byte>& bytes = FullBytes();
    for (auto _ : state) {
        Document doc;
        MemoryByteSource source{std::span<const std::byte>(bytes)};
        if (ReadDocument(source, doc).status != ReadStatus::Read)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.store.Month(2100, 12));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The floor of any read into the store: allocating all 1,212 month blocks
// (66 MB for this 62 MB file, long texts on top) and giving them back.
void AllocateFullStore(benchmark::State& state)
{
    for (auto _ : state) {
        TimeStore store;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                benchmark::DoNotOptimize(&store.MutableMonth(y, m));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullBytes().size()));
}

// The atomic save: temporary file, flush to disk, rename.
void SaveFullToFile(benchmark::State& state)
{
    const Document& doc = FullDocument();
    const std::string path = TempPath("rera-bench-full.stz");
    for (auto _ : state)
        if (!SaveDocumentFile(path, doc).ok)
            state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullBytes().size()));
}

void LoadFullFromFile(benchmark::State& state)
{
    const std::string path = TempPath("rera-bench-full.stz");
    SaveDocumentFile(path, FullDocument());
    for (auto _ : state) {
        Document doc;
        if (LoadTimeSheetFile(path, doc).status != ReadStatus::Read)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.store.Month(2100, 12));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullBytes().size()));
}

// The first load of a process: the heap has given its free pages back to the
// system, so every page of the store is fresh memory again. Only the load is
// timed, not the trim nor freeing the document.
void LoadFullFromFileFreshHeap(benchmark::State& state)
{
    const std::string path = TempPath("rera-bench-full.stz");
    SaveDocumentFile(path, FullDocument());
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Document>();
        ::malloc_trim(0);
        state.ResumeTiming();
        if (LoadTimeSheetFile(path, *doc).status != ReadStatus::Read)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc->store.Month(2100, 12));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullBytes().size()));
}

// The floor for LoadFullFromFile: the same file read into memory, nothing more.
void PlainReadOfTheSameFile(benchmark::State& state)
{
    const std::string path = TempPath("rera-bench-full.stz");
    SaveDocumentFile(path, FullDocument());
    std::vector<std::byte> buffer(FullBytes().size());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void LoadTypicalYearFromFile(benchmark::State& state)
{
    const std::string path = TempPath("rera-bench-year.stz");
    SaveDocumentFile(path, TypicalYear());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        Document doc;
        if (LoadTimeSheetFile(path, doc).status != ReadStatus::Read)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.store.Month(2024, 1));
    }
}

}  // namespace

// The autosave and the load of one person's year in memory, where the
// settings weigh more than in the full store.
void WriteTypicalYearToMemory(benchmark::State& state)
{
    const Document doc = TypicalYear();
    MemoryByteSink sink;
    for (auto _ : state) {
        sink.Bytes().clear();
        WriteDocument(sink, doc.settings, doc.store, PrinterCodes{});
        benchmark::DoNotOptimize(sink.Bytes().data());
    }
}

void ReadTypicalYearFromMemory(benchmark::State& state)
{
    const std::vector<std::byte> bytes = Bytes(TypicalYear());
    for (auto _ : state) {
        Document doc;
        MemoryByteSource source{std::span<const std::byte>(bytes)};
        if (ReadDocument(source, doc).status != ReadStatus::Read)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.store.Month(2024, 12));
    }
}

BENCHMARK(WriteFullToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFullFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(AllocateFullStore)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFullToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFullFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFullFromFileFreshHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTypicalYearFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTypicalYearToMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadTypicalYearFromMemory)->Unit(benchmark::kMicrosecond);
