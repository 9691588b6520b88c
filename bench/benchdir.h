// SPDX-License-Identifier: MIT
#pragma once
// A fresh directory of empty files on tmpfs for one benchmark iteration.

#include <cstddef>
#include <string>
#include <vector>

namespace korvan::bench {

class BenchDir {
  public:
    // Creates a new directory under /dev/shm holding `count` empty files named by `names`.
    explicit BenchDir(const std::vector<std::string>& names);
    ~BenchDir();
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// "file000000.dat", "file000001.dat", ...: names in the order the file list would show them.
std::vector<std::string> NumberedNames(std::size_t count);

// `count` different names as a camera card, downloads and documents mix them: camera numbers
// with leading zeros, words and numbers in mixed case, dates, versions and some non-ASCII, in
// no particular order.
std::vector<std::string> MixedNames(std::size_t count);

// The heap the process holds now (in use in the main arena and mapped), in bytes; every thread's
// once the entry point has limited the arenas to one.
std::size_t HeapInUse();

}  // namespace korvan::bench
