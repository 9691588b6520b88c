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

// What ReportDiskError did. The values are the routine's own: 1 and 2 would be buttons its box
// does not offer.
enum class DiskErrorResult : std::int16_t {
    Shown = 0,       // the table's message was shown and the user has closed it
    NotInTable = 3,  // nothing was shown: the caller reports the failure itself
};

// Shows the message of `number` once the user has closed it, or nothing when the number is not
// in the table. `details`, when there are any, follow the table's text after a blank line.
DiskErrorResult ReportDiskError(int number, MessageBox& box, std::string_view details = {});

}  // namespace korvan
