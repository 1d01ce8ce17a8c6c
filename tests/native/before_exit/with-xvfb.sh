#!/usr/bin/env bash
# Runs a command on a private Xvfb (no window manager) with private XDG folders, so that a test of the
# window framework never touches the caller's desktop or settings. The command runs in a process group of
# its own: WebKit's helper processes outlive it for a moment, and Xvfb goes only once they have left.
# usage: with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
set +e
setsid env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY=":$(cat "$scratch/display")" \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" "$@" &
group=$!
wait "$group"
rc=$?
set -e
for _ in $(seq 60); do kill -0 -- "-$group" 2>/dev/null || break; sleep 0.05; done
kill -KILL -- "-$group" 2>/dev/null || true
exit "$rc"
