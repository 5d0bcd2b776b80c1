#!/usr/bin/env bash
# Runs the program under a private X server and reports, one line each, what a user would see:
#   splash            the start-up picture appeared
#   main              the main window appeared after it
#   handed-over       a second launch with a project file ended, having shown no window of its own,
#                     and the first instance opened the file
#   quit              Ctrl+Q ended the program
# and "elapsed-ms N" for the time from start to the first window (a figure, never a verdict). Any
# failure prints "FAILED <step>", what it waited for and the program's output.
# Usage: program_under_xvfb.sh PROGRAM PROJECT_FILE
set -u
program=$1
project=$2
. "$(dirname "$0")/xvfb_program.sh"
run_inside_xvfb "$0" "$@"
log=$(mktemp)
pid=
second=
trap 'rm -f "$log"' EXIT
fail() {
  echo "FAILED $1"
  [ -n "$waited" ] && echo "waited for $waited"
  cat "$log"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$second" ] && kill -9 "$second" 2>/dev/null
  exit 1
}
start_events || fail watch
start=$(date +%s%N)
"$program" >"$log" 2>&1 &
pid=$!
watch_process program "$pid"
wait_for_window '^Splash$' || fail splash
echo "elapsed-ms $(( ($(date +%s%N) - start) / 1000000 ))"
echo splash
wait_for_window '^Vestro Navigator$' || fail main
echo main
# The second launch hands its file over and ends; one that shows a start-up picture of its own has
# started on its own instead.
"$program" "$project" >>"$log" 2>&1 &
second=$!
watch_process second "$second"
while [ -z "${ended_processes[second]:-}" ]; do
  next_event || {
    waited="the second launch to end: still running after the guard of $guard s"
    fail second-launch
  }
  if [[ $event =~ ^shown\ [0-9]+\ Splash$ ]]; then
    waited="the second launch to hand over: it showed a start-up picture of its own"
    fail second-launch
  fi
done
wait "$second" || fail second-launch
second=
wait_for_window "$(literally "$(basename "$project")")" || fail handed-over
echo handed-over
type_into '^Vestro Navigator$' ctrl+q || fail focus
wait_for_end program || fail quit
echo quit
