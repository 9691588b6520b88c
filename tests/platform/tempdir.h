#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvan::test {

class TempDir {
  public:
    explicit TempDir(const std::string& parent = "/tmp") {
        std::string pattern = parent + "/korvan-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Creates an empty file (bytes of the name taken as they are); true on success.
    bool Touch(const std::string& name) const {
        const int fd = ::open((*this / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        return fd >= 0 && ::close(fd) == 0;
    }

    bool Exists(const std::string& name) const {
        return ::faccessat(AT_FDCWD, (*this / name).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    }

  private:
    std::string path_;
};

}  // namespace korvan::test
