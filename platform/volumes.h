#pragma once
// The mounted volumes a user would pick from, and the volume that holds a path.

#include <cstddef>
#include <functional>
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

inline constexpr const char* ProcessMountTable = "/proc/self/mountinfo";

// The volumes of this machine now, from a mount table in the form of /proc/self/mountinfo.
std::vector<Volume> MountedVolumes(const std::string& mountTable = ProcessMountTable);

// Index of the volume with the deepest mount point that contains `path` (an absolute path);
// volumes.size() when none does.
std::size_t VolumeOf(const std::vector<Volume>& volumes, std::string_view path);

}  // namespace korvan
