#!/usr/bin/env bash
# Runs a command against a Secret Service of the given shape, on a private session bus with a private
# HOME, so that no test ever touches the user's own keyring:
#   unlocked     gnome-keyring with an unlocked login collection
#   locked       gnome-keyring whose login collection exists but is locked (unlocking would prompt)
#   silent       a Secret Service that never answers (VELKA_SILENT_SECRET_SERVICE names the program)
#   no-provider  a session bus on which nothing provides org.freedesktop.secrets
#   no-bus       no session bus at all
# usage: with-secret-service.sh MODE COMMAND [ARGS...]
set -euo pipefail
mode=$1
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# Nothing of the caller's desktop: no display (a prompt could appear there) and no bus of its own.
clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP
  HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
  KEYRING_PASSWORD="test-keyring-password")

case $mode in
  unlocked)
    "${clean_env[@]}" dbus-run-session -- sh -c \
      'printf %s "$KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' \
      sh "$@"
    ;;
  locked)
    # Create the login collection in a first session whose daemon runs in the foreground, so that it is
    # surely gone before the second session starts one without a password (a daemon that outlived its
    # bus would be found through its control socket and serve nobody).
    "${clean_env[@]}" dbus-run-session -- sh -c '
      printf %s "$KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets --foreground \
        >/dev/null 2>&1 &
      daemon=$!
      for _ in $(seq 1 200); do
        [ -f "$XDG_DATA_HOME/keyrings/login.keyring" ] && break
        sleep 0.05
      done
      kill "$daemon"
      wait "$daemon" || true' 2>/dev/null
    "${clean_env[@]}" dbus-run-session -- sh -c \
      'gnome-keyring-daemon --start --components=secrets >/dev/null; exec "$@"' sh "$@"
    ;;
  silent)
    "${clean_env[@]}" dbus-run-session -- "${VELKA_SILENT_SECRET_SERVICE:?}" "$@"
    ;;
  no-provider)
    cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/runtime</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    "${clean_env[@]}" dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
    ;;
  no-bus)
    "${clean_env[@]}" "$@"
    ;;
  *)
    echo "with-secret-service.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
