# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64-posix.cmake) and tested under wine.
#
# It holds what can be built for Windows on these machines: the portable modules whose dependencies
# exist for mingw (core, runtime, platform interfaces, desktop), the Windows back-ends and the
# executable resources, and their tests. The launcher executable itself also needs the WebView2 SDK and
# Windows builds of libcurl and libsodium, which these machines do not have (see the README).

# Header-only libraries come from the build machine. Their folders are linked into a folder of their
# own, so that adding it to the include path does not also put the host's C library headers in front
# of mingw's.
set(_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})
foreach(_entry nlohmann asio asio.hpp)
  if(NOT EXISTS /usr/include/${_entry})
    message(FATAL_ERROR "/usr/include/${_entry} is missing (nlohmann-json3-dev, libasio-dev)")
  endif()
  file(CREATE_LINK /usr/include/${_entry} ${_host_headers}/${_entry} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${_host_headers})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
find_package(Threads REQUIRED)
enable_language(RC)

# Windows 10 API level; no min/max macros to fight std::min and std::max.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000000 NOMINMAX UNICODE _UNICODE)

add_subdirectory(src/core)
add_subdirectory(src/runtime)
# Asio's sockets on Windows are Winsock.
target_link_libraries(velka_runtime PUBLIC ws2_32 mswsock)
add_subdirectory(src/platform)
add_subdirectory(src/desktop)
add_subdirectory(src/platform/windows)

option(VELKA_BUILD_TESTS "Build the Windows test suites (run under wine)" ON)
if(VELKA_BUILD_TESTS)
  enable_testing()
  include(WineTests)
  add_subdirectory(tests/windows)
endif()
