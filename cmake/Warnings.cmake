# Warnings are errors-in-waiting: keep every target clean under these.
add_library(velka_warnings INTERFACE)
target_compile_options(velka_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(velka_warnings INTERFACE
  # GCC 12 at -O2 reports these inside inlined asio and libstdc++ code, not ours: null dereferences on
  # paths the library has already ruled out, and asio's coroutine frames freed by the operator delete that
  # pairs with its own operator new. Left on, they would bury real warnings in a hundred false ones.
  -Wno-mismatched-new-delete)
endif()
