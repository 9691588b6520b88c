// SPDX-License-Identifier: MIT
#pragma once
// What the engine needs of a message box. The real one lives in platform/desktop/; tests record.

#include <string_view>

namespace korvan {

class MessageBox {
  public:
    virtual ~MessageBox() = default;

    // Shows a modal box with the exclamation icon and a single OK button, and returns when the
    // user has closed it, however it was closed. Line breaks in `text` are single CR characters.
    virtual void Warn(std::string_view title, std::string_view text) = 0;
};

}  // namespace korvan
