# Sanitizer builds: VELKA_SANITIZE names the sanitizers for every target of the build (e.g.
# "address,undefined"), each in a build folder of its own (CMakePresets.json has the usual ones).
#
# Every report is fatal (-fno-sanitize-recover=all): a sanitizer build that keeps going after a report
# would let a test pass over it.
#
# clang 14 cannot compile a C++20 coroutine with UndefinedBehaviorSanitizer's "function" check (a call
# through a function pointer of the wrong type): its prologue data would need a difference across
# sections ("Cannot represent a difference across sections"). Under clang that one check is left out of
# every file, so no list of the files that compile a coroutine has to be kept right (a file can get one
# through a header it includes), and every other check of "undefined" stays on everywhere, coroutines
# included. GCC has no such check, so its builds lose nothing.
set(VELKA_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined (empty: none)")
# libFuzzer's instrumentation for the libraries that fuzz targets link (tests/fuzz).
option(VELKA_FUZZ "Instrument every target for libFuzzer and build the fuzz targets (clang only)" OFF)

if(VELKA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VELKA_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
endif()

set(_velka_sanitize "${VELKA_SANITIZE}")
if(VELKA_FUZZ)
  list(APPEND _velka_sanitize fuzzer-no-link)
endif()
list(JOIN _velka_sanitize "," _velka_sanitize)

if(_velka_sanitize)
  add_compile_options(-fsanitize=${_velka_sanitize} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_velka_sanitize})
  # An executable exports its copy of an inline member function (a standard library template's, say)
  # when a shared library it links defines the same one, and the dynamic linker then sends the library's
  # own calls to that copy. JavaScriptCore, built without RTTI, releases its std::shared_ptr objects
  # through our instrumented shared_ptr code that way, and UndefinedBehaviorSanitizer's "vptr" check then
  # fails on its control blocks, which carry no type information ("invalid vptr"). Our copies stay ours.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND _velka_sanitize MATCHES "undefined")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
