# Test executables of the Windows build, run under wine by ctest.
#
# ctest starts every .exe (and gtest discovery lists its tests) through tests/windows/wine-env, which
# makes the wine prefix on first use and runs the program in it. The prefix is named on the wrapper's
# command line because test discovery does not see a test's ENVIRONMENT property. It is a folder of the
# temporary directory that belongs to this build folder; the wine suite puts every run in a fresh one
# instead (the environment variable VELKA_WINEPREFIX, which wine-env prefers).

string(MD5 _build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_build_hash}" 0 12 _build_hash)
set(VELKA_WINEPREFIX "/tmp/velka-wine-${_build_hash}/prefix" CACHE PATH "wine prefix the Windows tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-env run ${VELKA_WINEPREFIX})

# GoogleTest from Debian's sources, built with the cross toolchain.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# velka_wine_test(<name> SOURCES ... [DEPS ...]): one test executable, its tests discovered under wine
# when ctest runs (listing them at build time would need wine in the build).
function(velka_wine_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main velka_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES LABELS windows)
endfunction()
