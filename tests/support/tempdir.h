// SPDX-License-Identifier: MIT
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#ifdef QT_CORE_LIB
#include <QFile>
#include <QString>
#endif

namespace korvan::test {

// A file's whole content, or nothing when it cannot be opened.
inline std::optional<std::string> ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

// Creates or replaces a file holding `content`; true on success.
inline bool WriteWhole(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    return ::close(fd) == 0 && written;
}

// Where temporary directories go: $TMPDIR when it is set, /tmp otherwise.
inline std::string TempParent() {
    const char* const tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

class TempDir {
  public:
    explicit TempDir(const std::string& parent = TempParent()) {
        std::string pattern = parent + "/korvan-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() { Remove(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

#ifdef QT_CORE_LIB
    // The same paths for tests that speak Qt.
    QString qPath() const {
        return QFile::decodeName(path_.c_str());
    }
    QString qFilePath(const QString& name) const {
        return qPath() + u'/' + name;
    }
#endif

    // Removes the directory and everything in it before the test ends; true on success.
    bool Remove() const {
        if (path_.empty()) {
            return false;
        }
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        return !error;
    }

    // Creates an empty file (bytes of the name taken as they are); true on success.
    bool Touch(const std::string& name) const {
        const int fd = ::open((*this / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        return fd >= 0 && ::close(fd) == 0;
    }

    // Creates a file holding `content`; true on success.
    bool Write(const std::string& name, const std::string& content) const {
        return WriteWhole(*this / name, content);
    }

    std::string Read(const std::string& name) const {
        return ReadWhole(*this / name).value_or("<missing>");
    }

    bool Exists(const std::string& name) const {
        return ::faccessat(AT_FDCWD, (*this / name).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    }

  private:
    std::string path_;
};

}  // namespace korvan::test
