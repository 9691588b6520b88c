// SPDX-License-Identifier: MIT
// Benchmarks of the rename run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchdir.h"
#include "naming.h"
#include "posixfilesystem.h"
#include "renamerun.h"

namespace korvan::bench {
namespace {

using Clock = std::chrono::steady_clock;

class SilentBox : public MessageBox {
  public:
    void Warn(std::string_view, std::string_view) override {}
};

// Renames that cost nothing, to show the run's own work apart from the system calls.
class NullDirectory : public RenameDirectory {
  public:
    // The new names must count as used, or the compiler could drop work that the benchmark is
    // there to time. An empty FsError means success.
    FsError Rename(const std::string& source, const std::string& target) override {
        benchmark::DoNotOptimize(source.data());
        benchmark::DoNotOptimize(target.data());
        return {};
    }
};

class NullFileSystem : public FileSystem {
  public:
    // The path is ignored, so a directory that does not exist, such as "/nowhere", opens as well.
    OpenedDirectory OpenForRename(const std::string&) override {
        return {std::make_unique<NullDirectory>(), {}};
    }
};

// The run's job: prefix, start 0001, increment 1, each file keeping its extension.
RenameJob Job(const std::string& directory, const std::vector<std::string>& names) {
    return {directory, names, "UNTITLED", "0001", "1", "*"};
}

// The targets of that job, as the run will name them.
std::vector<std::string> JobTargets(std::size_t count) {
    std::vector<std::string> targets;
    targets.reserve(count);
    char buffer[40];
    for (std::size_t i = 1; i <= count; ++i) {
        // Four digits are a minimum width: 7 gives UNTITLED0007.dat and 10000 gives
        // UNTITLED10000.dat.
        std::snprintf(buffer, sizeof buffer, "UNTITLED%04zu.dat", i);
        targets.emplace_back(buffer);
    }
    return targets;
}

// SetIterationTime takes seconds as a double.
double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// The physical limit: one renameat2 per file and nothing else.
void BM_RawRenameLoop(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> sources = NumberedNames(count);
    const std::vector<std::string> targets = JobTargets(count);
    for (auto _ : state) {
        const BenchDir dir(sources);
        const Clock::time_point start = Clock::now();
        const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t i = 0; i < count; ++i) {
            // Both names are relative to fd, so the directory's path is not resolved again for
            // each file. With RENAME_NOREPLACE a target that exists is an error and is not
            // overwritten.
            if (::renameat2(fd, sources[i].c_str(), fd, targets[i].c_str(), RENAME_NOREPLACE) !=
                0) {
                state.SkipWithError("renameat2 failed");
                break;
            }
        }
        ::close(fd);
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The iterations are fixed because the library would otherwise choose their number from the
// measured time, and each one needs a whole directory built first.
BENCHMARK(BM_RawRenameLoop)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_RenameRun(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> sources = NumberedNames(count);
    PosixFileSystem fs;
    SilentBox box;
    for (auto _ : state) {
        const BenchDir dir(sources);
        const Clock::time_point start = Clock::now();
        const RenameOutcome outcome = RenameIt(Job(dir.path(), sources), fs, box);
        state.SetIterationTime(Seconds(Clock::now() - start));
        // A run that stopped early would look fast, so its time must not stand as a result.
        if (outcome.renamed != count) {
            state.SkipWithError("the run did not rename every file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenameRun)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The run over a file system that renames nothing: what the run adds to the system calls.
void BM_RenameRunWithoutDisk(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> sources = NumberedNames(count);
    NullFileSystem fs;
    SilentBox box;
    for (auto _ : state) {
        // Nothing is renamed, so the same sources serve every iteration and ordinary timing will
        // do.
        benchmark::DoNotOptimize(RenameIt(Job("/nowhere", sources), fs, box));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenameRunWithoutDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PadNumber(benchmark::State& state) {
    double number = 1;
    std::string previous = "0001";
    for (auto _ : state) {
        // Each result is the next call's previous text, also when the number goes from 99999 back
        // to 1.
        previous = PadNumber(number, previous);
        benchmark::DoNotOptimize(previous.data());
        number = number < 99999 ? number + 1 : 1;
    }
}
BENCHMARK(BM_PadNumber);

}  // namespace
}  // namespace korvan::bench
