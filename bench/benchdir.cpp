// SPDX-License-Identifier: MIT
#include "benchdir.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <stdexcept>

namespace korvan::bench {

// Supplies the benchmarks with lists of file names, a directory filled from such a list, and a
// reading of the heap. A list from NumberedNames or MixedNames can go straight to the BenchDir
// constructor, which creates one empty file per distinct name; the destructor then removes the
// whole directory. Neither generator uses outside state, so repeated runs of one build get the
// same names.
BenchDir::BenchDir(const std::vector<std::string>& names) {
    std::string pattern = "/dev/shm/korvan-bench-XXXXXX";
    // mkdtemp overwrites the six X's in place, so `pattern` holds the real path only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a directory under /dev/shm");
    }
    path_ = pattern;
    for (const auto& name : names) {
        const std::string file = path_ + "/" + name;
        // Without O_EXCL a repeated name just opens the existing file again, so duplicates raise
        // no error but leave fewer files than names.
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + file);
        }
        ::close(fd);
    }
}

BenchDir::~BenchDir() {
    // With an error_code, remove_all reports file system errors there instead of throwing out of
    // the destructor, which would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> NumberedNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    char buffer[32];
    for (std::size_t i = 0; i < count; ++i) {
        // Six digits are a minimum: 42 gives "file000042.dat", 1000000 gives seven digits.
        std::snprintf(buffer, sizeof buffer, "file%06zu.dat", i);
        names.emplace_back(buffer);
    }
    return names;
}

std::vector<std::string> MixedNames(std::size_t count) {
    // Each pattern has text of its own around the running number, so no two names are equal.
    struct Pattern {
        const char* before;
        int width;  // digits at least, with leading zeros
        const char* after;
    };
    static const Pattern patterns[] = {
        {"IMG_", 4, ".JPG"},
        {"DSC", 5, ".jpg"},
        {"Photo ", 0, " (edited).png"},
        {"Screenshot 2026-05-12 at 10.", 2, ".png"},
        {"Report v", 0, " final - Copy.docx"},
        {"r\xc3\xa9sum\xc3\xa9_", 0, ".pdf"},
        {"\xc3\x9c"
         "bersicht Kapitel ",
         3, ".odt"},
        {"track", 0, "-Remix.mp3"},
        {"\xe5\x86\x99\xe7\x9c\x9f ", 0, ".jpeg"},
        {"backup.tar.", 0, ".gz"},
        {"Invoice_", 8, ".PDF"},
        {"notes-", 0, ".txt"},
    };
    std::mt19937 random(12);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(patterns) - 1);
    std::vector<std::string> names;
    names.reserve(count);
    char buffer[96];
    for (std::size_t i = 0; i < count; ++i) {
        const Pattern& p = patterns[pick(random)];
        // The `*` takes its width from the pattern: for i = 7, width 4 gives "IMG_0007.JPG" and
        // width 0 gives "track7-Remix.mp3".
        std::snprintf(buffer, sizeof buffer, "%s%0*zu%s", p.before, p.width, i, p.after);
        names.emplace_back(buffer);
    }
    return names;
}

std::size_t HeapInUse() {
    // Large blocks that malloc maps directly are counted in hblkhd, not uordblks, so both are
    // needed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace korvan::bench
