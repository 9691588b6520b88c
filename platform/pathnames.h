// SPDX-License-Identifier: MIT
#pragma once
// The rules on a path's bytes, free of system calls: the adapters' relative paths and names, and
// the absolute paths of the directories the user browses.

#include <string>
#include <string_view>

namespace korvan {

// A name is joined to the directory's path as path + "/" + name, where repeated slashes count
// as one: a leading "/" must not lead out of the directory. The name without its leading "/"s.
const char* RelativeToDirectory(const std::string& name);

// An absolute path with repeated "/" as one and no "/" at the end ("/a//b/" is "/a/b"); a relative
// path is taken from the root.
std::string NormalisedPath(std::string_view path);

// The directory that holds what a normalised absolute path names; the root for the root.
std::string ParentDirectory(std::string_view path);

// What follows the last "/", the whole path when it has none.
std::string_view LastComponent(std::string_view path);

// The directory part of a path relative to the run's directory, "." for the directory itself.
std::string DirectoryPart(std::string_view path);

// "", "." and ".." as the last component name no file; the kernel would answer EEXIST or
// ENOENT for some of them.
bool NamesNoFile(std::string_view path);

// What the FAT family (FAT12/16/32 and exFAT) cannot hold in a name: the characters
// < > : " \ | ? * and the control characters, and a last character that is a dot or a blank
// (which Windows drops, so that the file cannot be reached there). Drivers that plainly rename
// answer such a name with EPERM or ENOENT, and fusefat deletes the source on the way.
// The device names CON, PRN, AUX, NUL, COM1-9 and LPT1-9 are allowed: they are Windows' own
// device namespace, not the volume's, and every driver here stores and reads them as files.
bool FatFamilyForbids(std::string_view name);

}  // namespace korvan
