// A run of 20,000 files killed with SIGKILL at random points: every file is still there exactly
// once, under its old name or its new one, with its own content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "census.h"
#include "directorylisting.h"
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

// Runs the job in a child process; returns its process id.
pid_t StartRun(const RenameJob& job, std::atomic<std::size_t>& done) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        PosixFileSystem fs;
        test::RecordingMessageBox box;
        TellingProgress progress(done);
        const RenameOutcome outcome = RenameIt(job, fs, box, &progress);
        ::_exit(outcome.renameOK ? 0 : 1);
    }
    return pid;
}

TEST(KilledRun, EveryFileSurvivesOnceUnderItsOldOrNewName) {
    const unsigned seed = std::random_device()();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> anyCount(1, Count - 1);
    std::uniform_int_distribution<int> anyDelay(0, 20000);

    std::vector<std::string> entries;
    for (std::size_t i = 0; i < Count; ++i) {
        entries.push_back(Source(i));
    }
    // Killed once a number of files is renamed, or after a delay in microseconds.
    struct Point {
        std::size_t afterCount;
        int afterDelay;
    };
    const Point points[] = {{0, 0},
                            {anyCount(random), -1},
                            {anyCount(random), -1},
                            {anyCount(random), -1},
                            {0, anyDelay(random)}};
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    for (std::size_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(dir.Write(entries[i], Content(i)));
    }
    int cut = 0;
    for (const Point& point : points) {
        SCOPED_TRACE(testing::Message() << "kill after " << point.afterCount << " files, "
                                        << point.afterDelay << " us");
        SharedCounter counter;
        ASSERT_TRUE(counter.valid());
        const RenameJob job{dir.path(), entries, "N", "00001", "1", "*"};

        const pid_t child = StartRun(job, counter.done());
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
            ++cut;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        // Files 0 .. r - 1 carry their new names, the others their old ones, for some r.
        const Listing listing = ReadDirectoryEntries(dir.path());
        ASSERT_FALSE(listing.error);
        std::vector<int> seen(Count, 0);
        std::size_t renamed = 0;
        std::size_t firstOld = Count;
        for (const DirectoryEntry& entry : listing.entries) {
            unsigned number = 0;
            char tail = 0;
            std::size_t i = Count;
            if (std::sscanf(entry.name.c_str(), "f%5u.da%c", &number, &tail) == 2 &&
                entry.name == Source(number)) {
                i = number;
                firstOld = std::min(firstOld, i);
            } else if (std::sscanf(entry.name.c_str(), "N%5u.da%c", &number, &tail) == 2 &&
                       number >= 1 && entry.name == Target(number - 1)) {
                i = number - 1;
                ++renamed;
            }
            ASSERT_LT(i, Count) << "a name that is neither old nor new: " << entry.name;
            ++seen[i];
            EXPECT_EQ(test::ReadFile(dir / entry.name), Content(i)) << entry.name;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(Count));
        EXPECT_EQ(renamed, firstOld == Count ? Count : firstOld) << "renamed out of order";
        EXPECT_GE(renamed, point.afterCount);

        // The next kill starts from the old names again.
        for (std::size_t i = 0; i < renamed; ++i) {
            ASSERT_EQ(std::rename((dir / Target(i)).c_str(), (dir / Source(i)).c_str()), 0);
        }
    }
    // Most kills land in the middle of the run; the checks hold either way.
    RecordProperty("killed", cut);
}

}  // namespace
}  // namespace korvan
