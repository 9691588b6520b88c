// SPDX-License-Identifier: MIT
#pragma once
// Standard input closed for as long as this lives, as for a program started with it closed:
// descriptor 0 is then the first one the program opens.
#include <unistd.h>

namespace korvan::test {

class InputClosed {
  public:
    InputClosed() { ::close(STDIN_FILENO); }
    ~InputClosed() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDIN_FILENO);
            ::close(saved_);
        }
    }
    InputClosed(const InputClosed&) = delete;
    InputClosed& operator=(const InputClosed&) = delete;

  private:
    int saved_ = ::dup(STDIN_FILENO);
};

}  // namespace korvan::test
