// SPDX-License-Identifier: MIT
#pragma once
// The mounted volumes a user would pick from, and the volume that holds a path.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

struct Volume {
    std::string mountPoint;  // e.g. "/" or "/media/usb"
    std::string device;      // mount source
    std::string type;        // file system type

    bool operator==(const Volume&) const = default;
};

// What the volume list needs to know of a mount point beyond the mount table.
struct MountPointState {
    bool isDirectory = true;    // false for a file bind-mounted over a file
    bool holdsNothing = false;  // statvfs reports no blocks, or every block free
};

using MountPointProbe = std::function<MountPointState(const std::string& mountPoint)>;

// Parses the text of /proc/self/mountinfo, keeping the file systems a user browses or writes to
// and leaving out pseudo mounts and read-only images. Sorted by mount point. `probe` is asked
// about each mount point: mounts that are not directories, and read-only mounts that hold nothing
// (a sandbox's), are left out too. "/" is always kept.
std::vector<Volume> ParseMountInfo(std::string_view mountinfo, const MountPointProbe& probe);

template <typename Result>
class DetachedCall;

// Probes mount points on threads of their own, all at once, so that a volume whose server has
// stopped answering holds one of those threads and never the caller. A mount point whose probe
// has not answered by the deadline is listed as the table gives it, unprobed; while that probe is
// still held, the mount point is neither probed again nor waited for. Its next answer counts
// again.
class MountPointProber {
  public:
    MountPointProber(MountPointProbe probe, std::chrono::milliseconds deadline);
    ~MountPointProber();
    MountPointProber(const MountPointProber&) = delete;
    MountPointProber& operator=(const MountPointProber&) = delete;

    // ParseMountInfo with the answers that came in time. Safe to call from any thread.
    std::vector<Volume> Volumes(std::string_view mountinfo);

  private:
    struct Probe {
        std::shared_ptr<DetachedCall<MountPointState>> call;
        bool overdue = false;  // once missed a deadline: not waited for again
    };

    MountPointProbe probe_;
    std::chrono::milliseconds deadline_;
    std::mutex mutex_;
    std::map<std::string, Probe> probes_;  // probes still out
};

inline constexpr const char* ProcessMountTable = "/proc/self/mountinfo";
inline constexpr std::chrono::milliseconds ProbeDeadline{1000};

// The volumes of this machine now, from a mount table in the form of /proc/self/mountinfo, each
// mount point probed with ProbeDeadline by one prober for the whole process.
std::vector<Volume> MountedVolumes(const std::string& mountTable = ProcessMountTable);
// MountedVolumes on a detached thread, its list dropped: started early (while a splash shows), it
// leaves the volumes that do not answer overdue by the time the list is needed, so that the next
// MountedVolumes waits for none of them.
void ProbeVolumesAhead(const std::string& mountTable = ProcessMountTable);

// Index of the volume with the deepest mount point that contains `path` (an absolute path);
// volumes.size() when none does.
std::size_t VolumeOf(const std::vector<Volume>& volumes, std::string_view path);

}  // namespace korvan
