// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, for the application and its windows.

#include <QIcon>

namespace korvan {

// The installed theme icon where there is one; otherwise the pencil drawn from the built-in
// vector file at each size asked for, so 16 and 32 pixels are drawn, not scaled.
QIcon ProgramIcon();

}  // namespace korvan
