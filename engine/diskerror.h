// SPDX-License-Identifier: MIT
#pragma once
// Plain-language messages for file and disk failures.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "messagebox.h"

namespace korvan {

inline constexpr std::string_view DiskErrorTitle = "DISK ERROR";

// The message for an error number of the table, or nothing for a number outside it.
std::optional<std::string> DiskErrorText(int number);

// Shows the message of `number` and returns 0 once the user has closed it; returns 3 without
// showing anything when the number is not in the table. `details`, when there are any, follow
// the table's text after a blank line.
std::int16_t ReportDiskError(int number, MessageBox& box, std::string_view details = {});

}  // namespace korvan
