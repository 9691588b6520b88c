// SPDX-License-Identifier: MIT
#pragma once
// The main window's message boxes, with a box that may have to come first: after a run, what the
// run did is told before whatever the re-reading of the directory meets, and only then.

#include <optional>
#include <string>
#include <string_view>

#include "messagebox.h"

namespace korvan {

class PrefacedMessageBox : public MessageBox {
  public:
    explicit PrefacedMessageBox(MessageBox& box) : box_(box) {}

    // The next box is preceded by this one, until ClearPreface.
    void SetPreface(std::string_view title, std::string_view text);
    void ClearPreface();
    // From now on no box is shown: the window is going, and what it had to say has no reader.
    void Mute() { muted_ = true; }

    void Warn(std::string_view title, std::string_view text) override;

  private:
    struct Box {
        std::string title;
        std::string text;
    };

    MessageBox& box_;
    std::optional<Box> preface_;
    bool muted_ = false;
};

}  // namespace korvan
