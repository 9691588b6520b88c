# KORVAN_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and makes any report fatal so that a test run fails on it.
option(KORVAN_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(KORVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
