// SPDX-License-Identifier: MIT
#pragma once
// The message box of a run's thread: each box comes up on the window's thread, modal as any
// other, and the thread waits for the user's answer. Once the windows are gone, a box returns at
// once, as if closed unread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "messagebox.h"

namespace korvan {

class WindowLink;

class PostedMessageBox : public MessageBox {
  public:
    // `show` shows a box on the receiver's thread, only while the link holds.
    using Show = std::function<void(const std::string& title, const std::string& text)>;

    PostedMessageBox(std::shared_ptr<WindowLink> link, Show show);

    void Warn(std::string_view title, std::string_view text) override;

  private:
    std::shared_ptr<WindowLink> link_;
    Show show_;
};

}  // namespace korvan
