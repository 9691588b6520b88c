# SPDX-License-Identifier: MIT
# KORVAN_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and makes any report fatal so that a test run fails on it. The standard library's own checks
# come on too: an index one past the end of a span or a string_view stays inside the allocation,
# where AddressSanitizer cannot see it.
option(KORVAN_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(KORVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
