// SPDX-License-Identifier: MIT
// A run of 20,000 files killed with SIGKILL at random points: every file is still there exactly
// once, under its old name or its new one, with its own content. The points come from a seed that
// each run prints; KORVAN_KILLED_SEED=N takes seed N instead, to replay a failure.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "census.h"
#include "directorylisting.h"
#include "faultysystemcalls.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "renamerun.h"
#include "tempdir.h"

namespace korvan {
namespace {

constexpr std::size_t Count = 20000;

std::string Padded(std::size_t i) {
    std::string digits = std::to_string(i);
    return std::string(5 - std::min<std::size_t>(5, digits.size()), '0') + digits;
}
std::string Source(std::size_t i) {
    return "f" + Padded(i) + ".dat";
}
std::string Target(std::size_t i) {
    return "N" + Padded(i + 1) + ".dat";
}
std::string Content(std::size_t i) {
    return "content of file " + Padded(i) + "\n";
}

// The number of files renamed so far, told by the child through shared memory.
class SharedCounter {
  public:
    SharedCounter() {
        void* memory = ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) {
            done_ = new (memory) std::atomic<std::size_t>(0);
        }
    }
    ~SharedCounter() {
        if (done_ != nullptr) {
            ::munmap(done_, sizeof *done_);
        }
    }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;

    bool valid() const { return done_ != nullptr; }
    std::atomic<std::size_t>& done() { return *done_; }

  private:
    std::atomic<std::size_t>* done_ = nullptr;
};

class TellingProgress : public RenameProgress {
  public:
    explicit TellingProgress(std::atomic<std::size_t>& done) : done_(done) {}
    bool Continue(std::size_t done, std::size_t) override {
        done_.store(done, std::memory_order_relaxed);
        return true;
    }

  private:
    std::atomic<std::size_t>& done_;
};

// How the volume lets the adapter rename.
enum class Volume {
    NoReplace,     // renameat2 with RENAME_NOREPLACE
    FlagRefused,   // renameat2 refuses the flag: every file goes through link and unlink
    NoFlagNoLinks  // neither the flag nor links: a plain rename into a name claimed first
};

// Refuses RENAME_NOREPLACE with EINVAL and links with EPERM, as exfat-fuse and fusefat do.
class NoFlagNoLinksCalls : public test::FaultySystemCalls {
  public:
    int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                  unsigned int flags) override {
        if ((flags & RENAME_NOREPLACE) != 0) {
            errno = EINVAL;
            return -1;
        }
        return FaultySystemCalls::renameat2(olddirfd, oldpath, newdirfd, newpath, flags);
    }
    int linkat(int, const char*, int, const char*, int) override {
        errno = EPERM;
        return -1;
    }
};

// Runs the job in a child process; returns its process id.
pid_t StartRun(const RenameJob& job, std::atomic<std::size_t>& done, Volume volume) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        test::FaultySystemCalls flagRefused;
        flagRefused.FailOn(test::FaultySystemCalls::Call::Renameat2, 0, EINVAL);
        NoFlagNoLinksCalls noLinks;
        SystemCalls& calls = volume == Volume::NoReplace ? RealSystemCalls()
                             : volume == Volume::FlagRefused
                                 ? static_cast<SystemCalls&>(flagRefused)
                                 : noLinks;
        PosixFileSystem fs(calls);
        test::RecordingMessageBox box;
        TellingProgress progress(done);
        const RenameOutcome outcome = RenameIt(job, fs, box, &progress);
        ::_exit(outcome.renameOK ? 0 : 1);
    }
    return pid;
}

// Killed once a number of files is renamed, or after a delay in microseconds.
struct KillPoint {
    std::size_t afterCount;
    int afterDelay;  // -1: wait for the count instead
};

class KilledRun : public testing::Test {
  protected:
    void SetUp() override {
        // The kill points are drawn from a seed, told on every run; KORVAN_KILLED_SEED=N draws
        // those of seed N again.
        if (const char* given = std::getenv("KORVAN_KILLED_SEED");
            given != nullptr && *given != '\0') {
            char* end = nullptr;
            errno = 0;
            const unsigned long value = std::strtoul(given, &end, 10);
            ASSERT_TRUE(*end == '\0' && errno == 0 && value <= std::numeric_limits<unsigned>::max())
                << "KORVAN_KILLED_SEED is not a seed: " << given;
            seed_ = static_cast<unsigned>(value);
        } else {
            seed_ = std::random_device()();
        }
        std::cout << "seed " << seed_ << " (KORVAN_KILLED_SEED=" << seed_ << " replays it)\n";
        RecordProperty("seed", std::to_string(seed_));
        random_.seed(seed_);
        ASSERT_TRUE(dir_.valid());
        for (std::size_t i = 0; i < Count; ++i) {
            entries_.push_back(Source(i));
            ASSERT_TRUE(dir_.Write(entries_[i], Content(i)));
        }
    }

    std::size_t AnyCount(std::size_t below = Count) {
        return std::uniform_int_distribution<std::size_t>(1, below - 1)(random_);
    }
    int AnyDelay() { return std::uniform_int_distribution<int>(0, 20000)(random_); }

    // Starts a run, kills it at `point` and checks what is left: files 0 .. r - 1 carry their
    // new names and the others their old ones, for some r, each with its own content. With link
    // and unlink, the file being renamed may also be left under both names, one file all the
    // same; with a plain rename into a claimed name, the file being renamed may be left under its
    // old name beside the empty file that claimed its new one. Puts the old names back for the
    // next kill.
    void KillAndCheck(const KillPoint& point, Volume volume) {
        SCOPED_TRACE(testing::Message() << "seed " << seed_ << ", kill after " << point.afterCount
                                        << " files, " << point.afterDelay << " us");
        SharedCounter counter;
        ASSERT_TRUE(counter.valid());
        const RenameJob job{dir_.path(), entries_, "N", "00001", "1", "*"};

        const pid_t child = StartRun(job, counter.done(), volume);
        ASSERT_GT(child, 0);
        if (point.afterDelay >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(point.afterDelay));
        } else {
            while (counter.done().load(std::memory_order_relaxed) < point.afterCount &&
                   ::waitpid(child, nullptr, WNOHANG) == 0) {
                std::this_thread::yield();
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) {
            ++cut_;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        const Listing listing = ReadDirectoryEntries(dir_.path());
        ASSERT_FALSE(listing.error);
        std::vector<bool> old(Count, false);
        std::vector<bool> renamed(Count, false);
        std::vector<std::size_t> claimed;  // new names that hold the empty claim
        for (const DirectoryEntry& entry : listing.entries) {
            unsigned number = 0;
            char tail = 0;
            std::size_t i = Count;
            if (std::sscanf(entry.name.c_str(), "f%5u.da%c", &number, &tail) == 2 &&
                entry.name == Source(number)) {
                i = number;
                old[i] = true;
            } else if (std::sscanf(entry.name.c_str(), "N%5u.da%c", &number, &tail) == 2 &&
                       number >= 1 && entry.name == Target(number - 1)) {
                i = number - 1;
                renamed[i] = true;
            }
            ASSERT_LT(i, Count) << "a name that is neither old nor new: " << entry.name;
            const std::string content = dir_.Read(entry.name);
            if (renamed[i] && content.empty() && volume == Volume::NoFlagNoLinks) {
                claimed.push_back(i);
            } else {
                EXPECT_EQ(content, Content(i)) << entry.name;
            }
        }
        const auto r = static_cast<std::size_t>(std::count(renamed.begin(), renamed.end(), true));
        std::size_t doubled = 0;
        for (std::size_t i = 0; i < Count; ++i) {
            EXPECT_TRUE(old[i] || renamed[i]) << "lost: " << Source(i);
            EXPECT_EQ(renamed[i], i < r) << "renamed out of order: " << Source(i);
            if (old[i] && renamed[i]) {
                ++doubled;
                EXPECT_EQ(i + 1, r) << "not the file being renamed: " << Source(i);
                if (volume == Volume::NoFlagNoLinks) {
                    EXPECT_EQ(claimed, std::vector<std::size_t>{i}) << "a copy of " << Source(i);
                    continue;
                }
                struct stat a {};
                struct stat b {};
                ASSERT_EQ(::lstat((dir_ / Source(i)).c_str(), &a), 0);
                ASSERT_EQ(::lstat((dir_ / Target(i)).c_str(), &b), 0);
                EXPECT_EQ(a.st_ino, b.st_ino) << "two copies of " << Source(i);
            } else if (renamed[i]) {
                EXPECT_EQ(std::count(claimed.begin(), claimed.end(), i), 0)
                    << "lost to an empty file: " << Source(i);
            }
        }
        EXPECT_LE(doubled, volume == Volume::NoReplace ? 0u : 1u);
        doubled_ += doubled;
        EXPECT_GE(r, point.afterCount);

        for (std::size_t i = 0; i < r; ++i) {
            const std::string target = dir_ / Target(i);
            ASSERT_EQ(old[i] ? ::unlink(target.c_str())
                             : std::rename(target.c_str(), (dir_ / Source(i)).c_str()),
                      0);
        }
    }

    void TearDown() override {
        // Most kills land in the middle of the run; the checks hold either way.
        RecordProperty("killed", cut_);
        RecordProperty("left under both names", static_cast<int>(doubled_));
    }

    unsigned seed_ = 0;
    std::mt19937 random_;
    test::TempDir dir_;
    std::vector<std::string> entries_;
    int cut_ = 0;
    std::size_t doubled_ = 0;
};

// How each volume's run is killed: right at its start where `atOnce`, then `countKills` times
// once a random number of files below `countBelow` is renamed, then after a random delay.
struct KilledCase {
    const char* name;
    Volume volume;
    bool atOnce;
    int countKills;
    std::size_t countBelow;
};
void PrintTo(const KilledCase& row, std::ostream* out) {
    *out << row.name;
}

class KilledRunOn : public KilledRun, public testing::WithParamInterface<KilledCase> {};

// With link and unlink, at most the file being renamed is left under both names; with a plain
// rename into a claimed name, at most the empty claim is left beside it.
TEST_P(KilledRunOn, EveryFileSurvivesOnceUnderItsOldOrNewName) {
    const KilledCase& row = GetParam();
    std::vector<KillPoint> points;
    if (row.atOnce) {
        points.push_back({0, 0});
    }
    for (int i = 0; i < row.countKills; ++i) {
        points.push_back({AnyCount(row.countBelow), -1});
    }
    points.push_back({0, AnyDelay()});
    for (const KillPoint& point : points) {
        KillAndCheck(point, row.volume);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, KilledRunOn,
    testing::Values(KilledCase{"NoReplace", Volume::NoReplace, true, 3, Count},
                    KilledCase{"LinkFallback", Volume::FlagRefused, false, 2, Count},
                    // Each file costs several calls here: the kills come in the first tenth.
                    KilledCase{"PlainRenameIntoAClaim", Volume::NoFlagNoLinks, false, 2,
                               Count / 10}),
    [](const testing::TestParamInfo<KilledCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvan
