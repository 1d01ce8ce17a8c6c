# One configuration of asio for every file of the build, set on velka_core, which every target links.
#
# asio decides some of its internals from what was included before its first header: its recycling
# allocator uses aligned_alloc/free when a libstdc++ header came first and operator new/delete when
# not. Two files that decide differently free each other's recycled blocks the wrong way, a breach of
# the one-definition rule that AddressSanitizer reports as alloc-dealloc-mismatch. Fixing every such
# choice on the command line makes the include order irrelevant. operator new/delete is the choice
# that exists on every platform we build for (mingw's C runtime has no aligned_alloc).
#
# tests/build/check-asio-config (a native test) fails when an object that includes asio was compiled
# without this configuration, e.g. by a target that does not link velka_core.
function(velka_asio_config target)
  target_compile_definitions(${target} PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
  # clang 14 has C++20 coroutines, but asio only detects them for newer versions.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_definitions(${target} PUBLIC ASIO_HAS_CO_AWAIT=1 ASIO_HAS_STD_COROUTINE=1)
  endif()
endfunction()
