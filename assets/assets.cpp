// SPDX-License-Identifier: MIT
// The artwork lives in this library's resources; this file gives the library a translation unit.
namespace korvan {
void LinkArtwork() {}
}  // namespace korvan
