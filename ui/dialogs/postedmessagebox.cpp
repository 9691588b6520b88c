// SPDX-License-Identifier: MIT
#include "postedmessagebox.h"

#include <utility>

#include "windowlink.h"

namespace korvan {

PostedMessageBox::PostedMessageBox(std::shared_ptr<WindowLink> link, Show show)
    : link_(std::move(link)), show_(std::move(show)) {}

void PostedMessageBox::Warn(std::string_view title, std::string_view text) {
    link_->Ask([show = show_, title = std::string(title), text = std::string(text)] {
        show(title, text);
    });
}

}  // namespace korvan
