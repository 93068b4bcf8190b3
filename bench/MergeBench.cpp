// The command-line merge of whole documents, as git's merge driver runs it:
// time and the peak memory of the process. The 65 MB document against
// itself, and against two versions that changed the first cell of every row
// differently (375,720 conflicts, printed as JSON). RERA_MERGE_CLI names
// another build of the program to measure side by side.

#include "FullDocument.h"
#include "persistence/OptionsFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

std::string CliPath()
{
    const char* other = std::getenv("RERA_MERGE_CLI");
    return other && *other ? other : RERA_CLI_PATH;
}

// The full document with the first "Von" of every row at `hours`.
Document EveryRowAt(double hours)
{
    Document doc = FullDocument();
    for (int y = kFirstYear; y <= kLastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            for (auto& row : doc.store.MutableMonth(y, m).data)
                row[0].time = hours / 24;
    return doc;
}

// Runs `merge base mine theirs --out ...`, its output into a file; its peak
// resident memory in bytes, 0 when it did not run.
std::int64_t RunMerge(const std::string& base, const std::string& mine, const std::string& theirs,
                      const std::string& json, int& exitCode)
{
    const std::string cli = CliPath();
    const std::string out = TempPath("rera-bench-merged.stz");
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(json.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 1) < 0)
            ::_exit(127);
        ::execl(cli.c_str(), cli.c_str(), "merge", base.c_str(), mine.c_str(), theirs.c_str(), "--out", out.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return 0;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return 0;
    exitCode = WEXITSTATUS(status);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

void MergeFiles(benchmark::State& state, const std::string& base, const std::string& mine, const std::string& theirs,
                int expectedExit)
{
    const std::string json = TempPath("rera-bench-merge.json");
    std::int64_t peak = 0;
    for (auto _ : state) {
        int exitCode = -1;
        peak = std::max(peak, RunMerge(base, mine, theirs, json, exitCode));
        if (exitCode != expectedExit)
            state.SkipWithError(("exit code " + std::to_string(exitCode)).c_str());
    }
    double inputs = 0;
    for (const std::string& path : {base, mine, theirs})
        inputs += static_cast<double>(std::filesystem::file_size(path));
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["inputs_MB"] = inputs / 1e6;
    state.counters["peak_per_inputs"] = static_cast<double>(peak) / inputs;
    state.counters["json_MB"] = static_cast<double>(std::filesystem::file_size(json)) / 1e6;
}

void MergeFullAgainstItself(benchmark::State& state)
{
    const std::string path = TempPath("rera-bench-merge-full.stz");
    if (!SaveDocumentFile(path, FullDocument()).ok)
        state.SkipWithError("save failed");
    MergeFiles(state, path, path, path, 0);
}

void MergeEveryRowInConflict(benchmark::State& state)
{
    const std::string base = TempPath("rera-bench-merge-full.stz");
    const std::string mine = TempPath("rera-bench-merge-mine.stz");
    const std::string theirs = TempPath("rera-bench-merge-theirs.stz");
    if (!SaveDocumentFile(base, FullDocument()).ok || !SaveDocumentFile(mine, EveryRowAt(9)).ok ||
        !SaveDocumentFile(theirs, EveryRowAt(10)).ok)
        state.SkipWithError("save failed");
    MergeFiles(state, base, mine, theirs, 1);
}

}  // namespace

BENCHMARK(MergeFullAgainstItself)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(MergeEveryRowInConflict)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
