// SPDX-License-Identifier: MIT
// Prints its arguments one a line in the order the lists take from the environment, for the
// test that sets LC_ALL, LC_COLLATE and LANG as a session does.
#include <iostream>
#include <string>
#include <vector>

#include "naturalorder.h"

int main(int argc, char** argv) {
    std::vector<std::string> names(argv + 1, argv + argc);
    korvan::NaturalOrder::ForUser().Sort(names);
    for (const std::string& name : names) {
        std::cout << name << '\n';
    }
    return 0;
}
