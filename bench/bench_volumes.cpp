// SPDX-License-Identifier: MIT
// Renames on real FUSE volumes, the adapter against a raw renameat loop on the same volume,
// interleaved. The program enters a mount namespace of its own before anything else, makes each
// volume on an image file under $TMPDIR (or /tmp) and mounts it there, so that nothing it mounts
// is seen outside it; it needs root, /dev/fuse and the drivers (mkfs.exfat and mount.exfat-fuse,
// mkfs.vfat and fusefat).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "posixfilesystem.h"

namespace korvan::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) == 0;
}

// A volume of one driver, made and mounted when first asked for, unmounted at exit.
class BenchVolume {
  public:
    BenchVolume(std::string make, std::string mount)
        : make_(std::move(make)), mount_(std::move(mount)) {}
    ~BenchVolume() {
        if (mounted_) {
            ::umount2(point_.c_str(), MNT_DETACH);
        }
        if (!scratch_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_, ignored);
        }
    }
    BenchVolume(const BenchVolume&) = delete;
    BenchVolume& operator=(const BenchVolume&) = delete;

    // The mount point, or empty with `*failure` saying why.
    const std::string& Point(std::string* failure) {
        if (!mounted_ && failure_.empty()) {
            Mount();
        }
        *failure = failure_;
        return mounted_ ? point_ : failure_;
    }

  private:
    void Mount() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/korvan-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            failure_ = "cannot make a scratch directory";
            return;
        }
        scratch_ = pattern;
        point_ = scratch_ + "/volume";
        const std::string image = Quoted(scratch_ + "/volume.img");
        if (::mkdir(point_.c_str(), 0755) != 0 || !Run("truncate -s 256M " + image) ||
            !Run(make_ + " " + image)) {
            failure_ = "cannot make the image: " + make_;
            return;
        }
        if (!Run(mount_ + " " + image + " " + Quoted(point_))) {
            failure_ = "cannot mount: " + mount_;
            return;
        }
        mounted_ = true;
    }

    std::string make_;
    std::string mount_;
    std::string scratch_;
    std::string point_;
    std::string failure_;
    bool mounted_ = false;
};

BenchVolume& Volume(int kind) {
    static BenchVolume exfat("mkfs.exfat", "mount -t exfat-fuse -o loop");
    // "rw+": fusefat mounts read-only otherwise.
    static BenchVolume fat("mkfs.vfat -F 32", "fusefat -o rw+");
    return kind == 0 ? exfat : fat;
}

// `count` files of a few bytes each (a file's size is how the adapter tells it from the empty
// claim of its new name), named as a camera names them, in a fresh directory.
std::vector<std::string> MakeFiles(const std::string& directory, std::size_t count) {
    std::vector<std::string> names;
    char name[32];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "DSC%05zu.JPG", i);
        names.emplace_back(name);
        const int fd =
            ::open((directory + "/" + name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "jpeg data", 9) != 9 || ::close(fd) != 0) {
            return {};
        }
    }
    return names;
}

std::vector<std::string> Targets(std::size_t count) {
    std::vector<std::string> targets;
    char name[40];
    for (std::size_t i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, "Holiday_%04zu.JPG", i);
        targets.emplace_back(name);
    }
    return targets;
}

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Each iteration renames `count` files twice in fresh directories of the volume, once by a raw
// renameat loop (which would replace a file in the way) and once through the adapter, the order
// changing from one iteration to the next. The time is the adapter's; `ratio` is the adapter's
// time over the raw loop's, summed over the iterations.
void BM_FuseVolumeRename(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    std::string failure;
    const std::string point = Volume(kind).Point(&failure);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const std::vector<std::string> targets = Targets(count);
    PosixFileSystem fs;
    double raw = 0;
    double adapter = 0;
    std::size_t round = 0;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            const bool byAdapter = (static_cast<std::size_t>(half) + round) % 2 == 1;
            const std::string directory =
                point + "/run" + std::to_string(round * 2 + static_cast<std::size_t>(half));
            state.PauseTiming();
            if (::mkdir(directory.c_str(), 0755) != 0) {
                state.SkipWithError("cannot make a directory on the volume");
                return;
            }
            const std::vector<std::string> sources = MakeFiles(directory, count);
            if (sources.size() != count) {
                state.SkipWithError("cannot make the files");
                return;
            }
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            bool done = true;
            if (byAdapter) {
                OpenedDirectory opened = fs.OpenForRename(directory);
                for (std::size_t i = 0; done && i < count; ++i) {
                    done = opened.directory && !opened.directory->Rename(sources[i], targets[i]);
                }
            } else {
                const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                for (std::size_t i = 0; done && i < count; ++i) {
                    done = ::renameat(fd, sources[i].c_str(), fd, targets[i].c_str()) == 0;
                }
                ::close(fd);
            }
            const double seconds = Seconds(Clock::now() - start);
            (byAdapter ? adapter : raw) += seconds;
            state.PauseTiming();
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
            state.ResumeTiming();
            if (!done) {
                state.SkipWithError(byAdapter ? "the adapter failed" : "renameat failed");
                return;
            }
        }
        ++round;
    }
    state.counters["raw_us_per_file"] = raw * 1e6 / static_cast<double>(round * count);
    state.counters["korvan_us_per_file"] = adapter * 1e6 / static_cast<double>(round * count);
    state.counters["ratio"] = raw > 0 ? adapter / raw : 0;
}
BENCHMARK(BM_FuseVolumeRename)
    ->ArgNames({"volume", "files"})
    ->Args({0, 200})
    ->Args({0, 1000})
    ->Args({1, 200})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::bench

int main(int argc, char** argv) {
    // Before any thread: what the volumes' mounts do is seen by this process alone.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "no private mount namespace: %s\n", std::strerror(errno));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
