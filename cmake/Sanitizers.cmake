# Sanitizer builds: VELKA_SANITIZE names the sanitizers for every target of the build (e.g.
# "address,undefined"), each in a build folder of its own (CMakePresets.json has the usual ones).
#
# Every report is fatal (-fno-sanitize-recover=all): a sanitizer build that keeps going after a report
# would let a test pass over it. clang 14 cannot compile a C++20 coroutine with UndefinedBehaviorSanitizer
# ("Cannot represent a difference across sections"), so under clang the files that hold or instantiate
# coroutines are built without it (velka_sanitizer_exceptions_in, for every target); GCC checks them all.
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
endif()

# Under clang with UBSan: the sources of `target` that may compile a coroutine get UBSan switched off. They
# are told by their text: a coroutine keyword, asio's awaitable or co_spawn, or the runtime's header,
# whose templates are coroutines.
# velka_sanitizer_exceptions_in(<dir>) does it for every target defined under a folder.
function(velka_sanitizer_exceptions target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT "${VELKA_SANITIZE}" MATCHES "undefined")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
    if(NOT EXISTS ${file})
      continue()
    endif()
    file(STRINGS ${file} coroutine_lines REGEX "co_await|co_return|co_yield|awaitable|co_spawn|runtime/runtime.hpp")
    if(coroutine_lines)
      set_property(SOURCE ${file} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=undefined)
    endif()
  endforeach()
endfunction()

function(velka_sanitizer_exceptions_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      velka_sanitizer_exceptions(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    velka_sanitizer_exceptions_in(${subdir})
  endforeach()
endfunction()
