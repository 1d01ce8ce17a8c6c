# Warnings are errors-in-waiting: keep every target clean under these.
add_library(velka_warnings INTERFACE)
target_compile_options(velka_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
