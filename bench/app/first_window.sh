#!/usr/bin/env bash
# Start to first window, under one private X server: the program (its splash) beside a bare Qt
# window, five runs each, medians printed. The program runs in a network namespace of its own when
# run as root, so its probes stay on the loop-back. Usage: bench/app/first_window.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
# The tests' X server: a display of its own, never reset between the runs' programs.
xserver="$(cd "$(dirname "$0")/../../tests/support" && pwd)/private_x_server.sh"
if [ -z "${INSIDE_XVFB:-}" ]; then
  export INSIDE_XVFB=1
  if [ "$(id -u)" -eq 0 ] && [ -z "${INSIDE_NETNS:-}" ]; then
    ns=vsbench$$
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    trap 'ip netns delete "$ns"' EXIT
    INSIDE_NETNS=1 ip netns exec "$ns" "$xserver" 1280x800x24 "$0" "$@"
    exit
  fi
  exec "$xserver" 1280x800x24 "$0" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home VESTRO_SERVICE_ROOT=http://127.0.0.1:9
chmod 700 "$home"
# How long a program may take to its first window before the run counts as failed.
limit_ms=60000
measure() { # program, window name -> milliseconds to a visible window
  local start pid log elapsed
  log=$(mktemp)
  start=$(date +%s%N)
  "$1" >"$log" 2>&1 &
  pid=$!
  # Polled every few milliseconds (xdotool's own --sync waits half a second between looks).
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      echo "FAILED: $1 ended (status $?) before its first window, after ${elapsed} ms:" >&2
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    if [ "$elapsed" -ge "$limit_ms" ]; then
      echo "FAILED: no window \"$2\" of $1 within ${limit_ms} ms:" >&2
      kill "$pid"
      wait "$pid" 2>/dev/null
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    sleep 0.005
  done
  rm -f "$log"
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
runs() { # program, window name -> the median of five runs; fails with the first failed run
  local times="" one
  for _ in 1 2 3 4 5; do
    one=$(measure "$1" "$2") || return 1
    times+="$one"$'\n'
  done
  printf '%s' "$times" | median
}
program=$(runs "$build/src/vestro-studio" '^Splash$') || exit 1
bare=$(runs "$build/bench/bare-window" '^Bare Window$') || exit 1
echo "start to first window: vestro-studio ${program} ms, bare Qt window ${bare} ms (median of 5)"
