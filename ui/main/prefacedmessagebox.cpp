// SPDX-License-Identifier: MIT
#include "prefacedmessagebox.h"

#include <utility>

namespace korvan {

// Keeps a copy of one box to show just ahead of the next warning, unless it is cleared first.
void PrefacedMessageBox::SetPreface(std::string_view title, std::string_view text) {
    preface_ = Box{std::string(title), std::string(text)};
}

void PrefacedMessageBox::ClearPreface() {
    preface_.reset();
}

void PrefacedMessageBox::Warn(std::string_view title, std::string_view text) {
    if (muted_) {
        return;
    }
    // Emptied before it is shown, so a nested Warn cannot repeat it.
    if (std::optional<Box> first = std::exchange(preface_, std::nullopt)) {
        box_.Warn(first->title, first->text);
    }
    box_.Warn(title, text);
}

}  // namespace korvan
