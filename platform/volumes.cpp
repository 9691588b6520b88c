// SPDX-License-Identifier: MIT
#include "volumes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "detachedcall.h"

namespace korvan {

namespace {

// Turns the text of a mount table into a sorted list of volumes and finds which of them holds a
// path. ParseMountInfo reads and filters the lines, asking a probe about mount points that pass
// the filters. MountPointProber runs it twice over the same text: first to collect those points,
// then with the answers that detached calls gave before a shared deadline. MountedVolumes keeps
// one prober for the whole process, so a point that does not answer is remembered from one listing
// to the next.
struct MountLine {
    Volume volume;
    bool readOnly = false;
};

// Kernel interfaces and helpers that hold no user files.
constexpr std::array<std::string_view, 24> PseudoTypes = {
    "proc",        "sysfs",           "cgroup", "cgroup2",  "devpts",   "mqueue",     "debugfs",
    "tracefs",     "securityfs",      "pstore", "bpf",      "configfs", "fusectl",    "hugetlbfs",
    "autofs",      "binfmt_misc",     "nsfs",   "devtmpfs", "efivarfs", "rpc_pipefs", "selinuxfs",
    "fuse.portal", "fuse.gvfsd-fuse", "ramfs"};

// Images that can only ever be read, such as the compressed ones applications are packaged in:
// nothing in them can be renamed.
constexpr std::array<std::string_view, 7> ImageTypes = {
    "squashfs",           "erofs",        "cramfs", "romfs", "fuse.squashfuse",
    "fuse.squashfuse_ll", "fuse.snapfuse"};

bool IsPseudoType(std::string_view type) {
    return std::find(PseudoTypes.begin(), PseudoTypes.end(), type) != PseudoTypes.end();
}

bool IsImageType(std::string_view type) {
    return std::find(ImageTypes.begin(), ImageTypes.end(), type) != ImageTypes.end();
}

// The slash test keeps "/run/media2" from counting as under "/run/media". With "/" as `top` only
// "/" itself matches, so callers must treat the root apart.
bool IsUnder(std::string_view path, std::string_view top) {
    return path == top ||
           (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '/');
}

// /proc, /sys, /dev and /run belong to the system; removable media may be mounted under
// /run/media.
bool InSystemTree(std::string_view mountPoint) {
    if (IsUnder(mountPoint, "/run")) {
        return !IsUnder(mountPoint, "/run/media") || mountPoint == "/run/media";
    }
    return IsUnder(mountPoint, "/proc") || IsUnder(mountPoint, "/sys") ||
           IsUnder(mountPoint, "/dev");
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes blanks, tabs, new lines and backslashes in these fields as \ooo.
std::string Unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands. "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            text.push_back(static_cast<char>(value));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        // Without another blank find() returns npos, which min() cuts to the line's end, so the
        // last field is taken too.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

// Compares whole items: "ro" is not found in "rw,errors=remount-ro".
bool HasOption(std::string_view options, std::string_view option) {
    std::size_t start = 0;
    while (start <= options.size()) {
        const std::size_t end = std::min(options.find(',', start), options.size());
        if (options.substr(start, end - start) == option) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// "id parent major:minor root mountpoint options [optional...] - type source superoptions"
bool ParseLine(std::string_view line, MountLine& mount) {
    const std::vector<std::string_view> fields = Fields(line);
    const auto separator = std::find(fields.begin(), fields.end(), "-");
    // The number of optional fields varies, so type and source are counted from the "-". Six
    // fields before it make fields[5] valid, and three from it on make separator[2] valid; the
    // superoptions may be absent and are checked for below.
    if (separator == fields.end() || std::distance(fields.begin(), separator) < 6 ||
        std::distance(separator, fields.end()) < 3) {
        return false;
    }
    mount.volume.mountPoint = Unescape(fields[4]);
    mount.volume.type = Unescape(separator[1]);
    mount.volume.device = Unescape(separator[2]);
    mount.readOnly = HasOption(fields[5], "ro") ||
                     (std::distance(separator, fields.end()) > 3 && HasOption(separator[3], "ro"));
    return !mount.volume.mountPoint.empty() && mount.volume.mountPoint.front() == '/';
}

// Either call can block on a server that does not answer, which is why the prober runs this on a
// detached call.
MountPointState ProbeMountPoint(const std::string& mountPoint) {
    MountPointState state;
    struct stat st {};
    if (::stat(mountPoint.c_str(), &st) == 0) {
        state.isDirectory = S_ISDIR(st.st_mode);
    }
    struct statvfs vfs {};
    if (::statvfs(mountPoint.c_str(), &vfs) == 0) {
        // Nothing is stored when all blocks are free: 1000 of 1000 counts as empty, 999 of 1000
        // does not.
        state.holdsNothing = vfs.f_blocks == 0 || vfs.f_blocks == vfs.f_bfree;
    }
    return state;
}

}  // namespace

// The root is neither filtered nor probed, and is added if the table lacks it, so the list is
// never empty. An empty `probe` leaves the filtering to type and path alone.
std::vector<Volume> ParseMountInfo(std::string_view mountinfo, const MountPointProbe& probe) {
    // A later mount at the same point covers the earlier one.
    std::vector<MountLine> mounts;
    std::size_t start = 0;
    while (start < mountinfo.size()) {
        const std::size_t end = std::min(mountinfo.find('\n', start), mountinfo.size());
        MountLine mount;
        if (ParseLine(mountinfo.substr(start, end - start), mount)) {
            const auto same = std::find_if(mounts.begin(), mounts.end(), [&](const MountLine& m) {
                return m.volume.mountPoint == mount.volume.mountPoint;
            });
            if (same != mounts.end()) {
                mounts.erase(same);
            }
            mounts.push_back(std::move(mount));
        }
        start = end + 1;
    }

    std::vector<Volume> volumes;
    bool haveRoot = false;
    for (MountLine& mount : mounts) {
        const std::string& point = mount.volume.mountPoint;
        if (point == "/") {
            haveRoot = true;
        } else {
            if (IsPseudoType(mount.volume.type) || IsImageType(mount.volume.type) ||
                InSystemTree(point)) {
                continue;
            }
            if (probe) {
                const MountPointState state = probe(point);
                // An empty volume is left out only if it is also read-only; an empty writable one
                // stays.
                if (!state.isDirectory || (mount.readOnly && state.holdsNothing)) {
                    continue;
                }
            }
        }
        // `point` refers into `mount`, so it must not be read after this move.
        volumes.push_back(std::move(mount.volume));
    }
    if (!haveRoot) {
        volumes.push_back({"/", "", ""});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    return volumes;
}

MountPointProber::MountPointProber(MountPointProbe probe, std::chrono::milliseconds deadline)
    : probe_(std::move(probe)), deadline_(deadline) {}

MountPointProber::~MountPointProber() = default;

std::vector<Volume> MountPointProber::Volumes(std::string_view mountinfo) {
    const std::lock_guard lock(mutex_);
    // Unanswered probes stay, so a point that hangs does not get another call at each listing;
    // answered ones go, so that the point is probed afresh.
    std::erase_if(probes_, [](const auto& probe) { return probe.second.call->answered(); });
    std::vector<std::string> points;
    // This pass only collects the points to probe; its list is dropped.
    ParseMountInfo(mountinfo, [&points](const std::string& point) {
        points.push_back(point);
        return MountPointState{};
    });
    for (const std::string& point : points) {
        // All calls are started before the first wait, so they run side by side.
        if (probes_.find(point) == probes_.end()) {
            probes_[point].call = DetachedCall<MountPointState>::Start(
                [probe = probe_, point] { return probe(point); });
        }
    }
    // One deadline serves all points: ten that hang cost one waiting time, not ten.
    const auto deadline = std::chrono::steady_clock::now() + deadline_;
    std::map<std::string, MountPointState> answers;
    for (const std::string& point : points) {
        Probe& probe = probes_[point];
        // A probe that missed an earlier deadline is not waited for again; its point counts as
        // unanswered until the call returns and a later listing replaces it.
        std::optional<MountPointState> answer =
            probe.overdue ? std::nullopt : probe.call->AnswerBy(deadline);
        if (answer) {
            answers.emplace(point, *answer);
        } else {
            probe.overdue = true;
        }
    }
    return ParseMountInfo(mountinfo, [&answers](const std::string& point) {
        const auto answer = answers.find(point);
        return answer != answers.end() ? answer->second : MountPointState{};
    });
}

std::vector<Volume> MountedVolumes(const std::string& mountTable) {
    // Never destroyed: a listing may still be under way on a worker while the program exits.
    static auto* const prober = new MountPointProber(ProbeMountPoint, ProbeDeadline);
    // A table that cannot be opened reads as empty text, which yields the root alone.
    std::ifstream file(mountTable);
    std::ostringstream text;
    text << file.rdbuf();
    return prober->Volumes(text.str());
}

void ProbeVolumesAhead(const std::string& mountTable) {
    try {
        // The list is thrown away; what lasts is the shared prober's record of points that did not
        // answer, which later listings need not wait for.
        std::thread([mountTable] { MountedVolumes(mountTable); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the list is probed when it is needed.
    }
}

// The longest mount point wins: with "/" and "/home", "/home/a" belongs to "/home". Returns
// volumes.size() if none contains the path, as for a relative one.
std::size_t VolumeOf(const std::vector<Volume>& volumes, std::string_view path) {
    std::size_t best = volumes.size();
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string& point = volumes[i].mountPoint;
        const bool contains = point == "/" ? path.starts_with('/') : IsUnder(path, point);
        if (contains &&
            (best == volumes.size() || point.size() > volumes[best].mountPoint.size())) {
            best = i;
        }
    }
    return best;
}

}  // namespace korvan
