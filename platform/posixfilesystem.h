// SPDX-License-Identifier: MIT
#pragma once
// The file-system adapter over POSIX calls.

#include <string>

#include "filesystem.h"
#include "systemcalls.h"

namespace korvan {

class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(SystemCalls& calls = RealSystemCalls());
    OpenedDirectory OpenForRename(const std::string& path) override;

  private:
    SystemCalls& calls_;
};

}  // namespace korvan
