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
if [ -z "${INSIDE_XVFB:-}" ]; then
  export INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "FAILED $1"; cat "$log"; kill "$pid" 2>/dev/null; exit 1; }
start=$(date +%s%N)
"$program" >"$log" 2>&1 &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^Splash$' >/dev/null || fail splash
echo "elapsed-ms $(( ($(date +%s%N) - start) / 1000000 ))"
echo splash
timeout 60 xdotool search --sync --onlyvisible --name '^Vestro Navigator$' >/dev/null || fail main
echo main
timeout 30 "$program" "$project" >/dev/null 2>&1 || fail second-launch
for _ in $(seq 1 100); do
  grep -q "Document handed over: $project" "$log" && break
  sleep 0.1
done
grep -q "Document handed over: $project" "$log" || fail handed-over
echo handed-over
window=$(xdotool search --onlyvisible --name '^Vestro Navigator$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail quit
echo quit
