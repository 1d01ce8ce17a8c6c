# A benchmark's folder is also a project of its own: its run script builds it in Release from the
# launcher's modules in the main tree, without the interface. A benchmark's CMakeLists.txt includes this
# right after its project() when it is that top-level project; one that borrows the native tests'
# helpers (loopback servers, the signing fixture) sets VELKA_BENCHMARK_NEEDS_TESTS first.
set(VELKA_BUILD_UI OFF CACHE BOOL "" FORCE)
if(VELKA_BENCHMARK_NEEDS_TESTS)
  set(VELKA_BUILD_TESTS ON CACHE BOOL "" FORCE)
else()
  set(VELKA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
endif()
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/.. velka EXCLUDE_FROM_ALL)
