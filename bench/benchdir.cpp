#include "benchdir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace korvan::bench {

BenchDir::BenchDir(const std::vector<std::string>& names) {
    std::string pattern = "/dev/shm/korvan-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a directory under /dev/shm");
    }
    path_ = pattern;
    for (const auto& name : names) {
        const std::string file = path_ + "/" + name;
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + file);
        }
        ::close(fd);
    }
}

BenchDir::~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> NumberedNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    char buffer[32];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "file%06zu.dat", i);
        names.emplace_back(buffer);
    }
    return names;
}

}  // namespace korvan::bench
