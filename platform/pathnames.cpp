// SPDX-License-Identifier: MIT
#include "pathnames.h"

namespace korvan {

// The paths are cut and checked as bytes, so links and ".." stay unresolved. RelativeToDirectory
// and LastComponent return a place inside the caller's string, which must outlive the result.
const char* RelativeToDirectory(const std::string& name) {
    const std::size_t start = name.find_first_not_of('/');
    // An empty name, or slashes alone, gives the terminating NUL, so "", which NamesNoFile
    // reports.
    return name.c_str() + (start == std::string::npos ? name.size() : start);
}

std::string NormalisedPath(std::string_view path) {
    std::string result = "/";
    for (const char c : path) {
        if (c != '/' || result.back() != '/') {
            result.push_back(c);
        }
    }
    if (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

std::string ParentDirectory(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string_view::npos ? std::string("/")
                                                         : std::string(path.substr(0, slash));
}

std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DirectoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays, "sub/" for "sub/a": a lookup of that follows sub even when it is a symbolic
    // link.
    return slash == std::string_view::npos ? std::string(".")
                                           : std::string(path.substr(0, slash + 1));
}

bool NamesNoFile(std::string_view path) {
    const std::string_view last = LastComponent(path);
    return last.empty() || last == "." || last == "..";
}

bool FatFamilyForbids(std::string_view name) {
    for (const char c : name) {
        // A plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and pass for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

}  // namespace korvan
