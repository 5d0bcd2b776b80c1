#!/usr/bin/env bash
# What the scripts that drive the program under a private X server share; sourced, not run.
# Set pid to the program's process and log to its output file before use.

# Runs the calling script again beside an X server of its own, once.
run_inside_xvfb() {
  if [ -z "${INSIDE_XVFB:-}" ]; then
    export INSIDE_XVFB=1
    exec "$(dirname "${BASH_SOURCE[0]}")/private_x_server.sh" 1280x800x24 "$@"
  fi
}

# Prints the first visible window of that title within SECONDS, while the program runs. xdotool
# ends with an X error when a window it looks at goes meanwhile (the splash closing, a progress
# popup, a window Qt makes anew), so a failed look is only a reason to look again; a look the
# server does not answer is ended, so the deadline holds.
find_window() {
  local deadline=$(( $(date +%s) + $2 ))
  while [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    found=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  return 1
}
