#pragma once
// The mounted volumes a user would pick from, and the volume that holds a path.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

struct Volume {
    std::string mountPoint;  // e.g. "/" or "/media/usb"
    std::string device;      // mount source
    std::string type;        // file system type
};

// Parses the text of /proc/self/mountinfo, keeping real file systems and leaving out pseudo and
// sandbox mounts. Sorted by mount point.
std::vector<Volume> ParseMountInfo(std::string_view mountinfo);

// The volumes of this machine, now.
std::vector<Volume> MountedVolumes();

// Index of the volume with the deepest mount point that contains `path` (an absolute path);
// volumes.size() when none does.
std::size_t VolumeOf(const std::vector<Volume>& volumes, std::string_view path);

}  // namespace korvan
