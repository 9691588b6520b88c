# SPDX-License-Identifier: MIT
# korvan_warnings: the warning flags every target of the project builds with.
add_library(korvan_warnings INTERFACE)
target_compile_options(korvan_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(KORVAN_WERROR)
  target_compile_options(korvan_warnings INTERFACE -Werror)
endif()
