# Shell functions for running the desktop program on a private X server with
# no window manager; sourced by the desktop tests, the screenshot script and
# the start-up benchmark. Every wait is bounded and the server is ours alone:
# callers run `trap xvfb_stop EXIT` right after sourcing.

XVFB_PID=
XVFB_LOG=

# xvfb_start WIDTHxHEIGHT: starts Xvfb on the first free display of :60 to
# :69 and exports DISPLAY. Another user may take a number between our look and
# our start, so a server counts as ours only once its lock file names our pid.
# Waits up to a minute for a number to come free.
xvfb_start() {
  local size=$1 n pid tries lock
  XVFB_LOG=$(mktemp)
  for tries in $(seq 1 30); do
    for n in $(seq 60 69); do
      lock=/tmp/.X$n-lock
      [ -e "$lock" ] && continue
      Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$XVFB_LOG" 2>&1 &
      pid=$!
      if _xvfb_ready "$n" "$pid"; then
        XVFB_PID=$pid
        export DISPLAY=":$n"
        return 0
      fi
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      # Without another server's lock on that number the failure is the
      # server's own, and no other number would fare better. A server that
      # held the number may have ended since it turned ours away, and one
      # outside a chroot holds its socket without a lock file here.
      if [ ! -e "$lock" ] && ! grep -qE "Server is already active|server already running" "$XVFB_LOG"; then
        echo "Xvfb failed to start:" >&2
        cat "$XVFB_LOG" >&2
        return 1
      fi
    done
    sleep 2
  done
  echo "no free X display in :60 to :69" >&2
  return 1
}

_xvfb_ready() {
  local n=$1 pid=$2 i
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ] &&
      xdpyinfo -display ":$n" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

xvfb_stop() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
  [ -n "$XVFB_LOG" ] && rm -f "$XVFB_LOG"
  return 0
}

# window_geometry NAME SECONDS: waits until a window titled NAME is viewable
# and prints its top-left x, top-left y, width and height.
window_geometry() {
  local name=$1 seconds=$2 i info
  for i in $(seq 1 $((seconds * 10))); do
    info=$(xwininfo -name "$name" 2>/dev/null) || info=
    if printf '%s\n' "$info" | grep -q 'Map State: IsViewable'; then
      printf '%s\n' "$info" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_exit PID SECONDS: sets exit_code to the process's exit code once it has
# ended; one still running after SECONDS is killed and reported as 124. Call
# it directly, never in $(...): only this shell can collect its child's code.
exit_code=
wait_exit() {
  local pid=$1 seconds=$2 i
  for i in $(seq 1 $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_code=0
      wait "$pid" || exit_code=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit_code=124
}
