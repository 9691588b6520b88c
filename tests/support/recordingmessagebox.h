// SPDX-License-Identifier: MIT
#pragma once
// A message box for tests: records every box instead of showing it.

#include <string>
#include <vector>

#include "messagebox.h"

namespace korvan::test {

struct ShownBox {
    std::string title;
    std::string text;
};

class RecordingMessageBox : public MessageBox {
  public:
    void Warn(std::string_view title, std::string_view text) override {
        shown.push_back({std::string(title), std::string(text)});
    }

    std::vector<ShownBox> shown;
};

}  // namespace korvan::test
