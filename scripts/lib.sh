# Shared by the scripts: paths, the build, and the results ledger of the test suites.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${VELKA_BUILD_DIR:-$ROOT/build}
# The dev build talks to the local platform stand-in on this loopback origin.
DEV_PLATFORM_PORT=${VELKA_DEV_PORT:-47611}
DEV_ORIGIN="http://127.0.0.1:$DEV_PLATFORM_PORT"
JOBS=${JOBS:-$(nproc)}

# configure_build [CMAKE_ARGS...]: the dev build's configuration (every target declared).
configure_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELKA_API_URL="$DEV_ORIGIN" -DVELKA_WEB_URL="$DEV_ORIGIN" "$@" >/dev/null
}

# build_targets [TARGET...]: builds the named targets, or every default one.
build_targets() {
  cmake --build "$BUILD_DIR" -j "$JOBS" ${1:+--target "$@"}
}

configure_and_build() {
  configure_build "$@" && build_targets
}

# record_suite NAME PASSED FAILED [SKIPPED]
record_suite() {
  printf '%s %s %s %s\n' "$1" "$2" "$3" "${4:-0}" >>"$RESULTS_FILE"
}
