#!/usr/bin/env bash
# Runs the Wayland test binary under a private headless Weston: its socket
# in a folder of the test's own, removed at the end with the compositor.
#
#   wayland_test.sh WAYLAND_TESTS
#
# Exits with the binary's code, 1 when the compositor does not start, 77
# when Weston or the toolkit's Wayland platform is missing.
set -u
tests=$1
command -v weston >/dev/null 2>&1 || { echo "SKIPPED: weston is not installed (Debian package weston)"; exit 77; }
work=$(mktemp -d)
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
chmod 700 "$work"
XDG_RUNTIME_DIR=$work weston --backend=headless-backend.so --width=1280 --height=800 --socket=wayland-test \
  --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$work/wayland-test" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$work/wayland-test" ]; then
  echo "FAIL: weston did not start:"
  cat "$work/weston.log"
  exit 1
fi
env -u DISPLAY WAYLAND_DISPLAY="$work/wayland-test" timeout 120 "$tests"
