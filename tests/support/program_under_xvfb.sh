#!/usr/bin/env bash
# Runs the program under a private X server and reports, one line each, what a user would see:
#   splash            the start-up picture appeared
#   main              the main window appeared after it
#   handed-over       a second launch with a project file ended at once, and the first instance
#                     received the file
#   quit              Ctrl+Q ended the program
# and "elapsed-ms N" for the time from start to the first window. Any failure prints "FAILED
# <step>" and the program's output. Usage: program_under_xvfb.sh PROGRAM PROJECT_FILE
set -u
program=$1
project=$2
. "$(dirname "$0")/xvfb_program.sh"
run_inside_xvfb "$0" "$@"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "FAILED $1"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }
start=$(date +%s%N)
"$program" >"$log" 2>&1 &
pid=$!
find_window '^Splash$' 60 >/dev/null || fail splash
echo "elapsed-ms $(( ($(date +%s%N) - start) / 1000000 ))"
echo splash
find_window '^Vestro Navigator$' 60 >/dev/null || fail main
echo main
timeout 30 "$program" "$project" >/dev/null 2>&1 || fail second-launch
for _ in $(seq 1 100); do
  grep -q "Document handed over: $project" "$log" && break
  sleep 0.1
done
grep -q "Document handed over: $project" "$log" || fail handed-over
echo handed-over
# The window found may be gone by the time it is focused: find it again until focusing succeeds.
focused=
for _ in $(seq 1 20); do
  window=$(find_window '^Vestro Navigator$' 2) && timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null && {
    focused=1
    break
  }
  sleep 0.3
done
[ -n "$focused" ] || fail focus
sleep 0.3
timeout 5 xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail quit
echo quit
