#!/usr/bin/env bash
# Kills the program (SIGKILL) while an offline project has applied work, starts it again under the
# same private X server and recovers the work, reporting one line each:
#   opened      the project's editor window appeared
#   applied     a change was written into the project's working folder as the editor's stores
#               write one (the folder marked changed first), the program still running
#   killed      the program was killed
#   replaced    (with NEWER_FILE) the project file was replaced by that newer one meanwhile
#   offered     the next start offered the work back
#   recovered   Recover (the offer's default) opened the project's editor window again
#   saved       Ctrl+S wrote the project file
#   asked       (with NEWER_FILE) Ctrl+S asked before replacing the changed file instead
#   kept        (with NEWER_FILE) Cancel (Escape) closed the question and left the newer file as it was
#   told        (with NEWER_FILE) Ctrl+Q's close kept the work, saying so, and packed nothing
#   quit        Ctrl+Q ended the program
# With NEWER_FILE, the project file written at any time up to the program's end fails the step
# under way. Any failure prints "FAILED <step>", what it waited for and the program's output.
# Usage: recovery_under_xvfb.sh PROGRAM PROJECT_FILE [NEWER_FILE] (XDG_DATA_HOME names the data folder)
set -u
program=$1
project=$2
newer=${3:-}
. "$(dirname "$0")/xvfb_program.sh"
run_inside_xvfb "$0" "$@"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
pid=
fail() {
  echo "FAILED $1"
  [ -n "$waited" ] && echo "waited for $waited"
  cat "$log"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}
# The newer file stays as it was: not written since it was put in place, and the same bytes.
newer_kept() {
  [ -z "${changed_files[$project]:-}" ] && cmp -s "$newer" "$project"
}
working="$XDG_DATA_HOME/Vestro Studio/Working Projects"
name=$(basename "$project")
title=$(literally "$name")

start_events || fail watch
"$program" "$project" >"$log" 2>&1 &
pid=$!
watch_process program "$pid"
wait_for_window "$title" || fail opened
echo opened
show=$(ls -d "$working"/*/"$name" 2>/dev/null | head -n 1)
[ -d "$show" ] || fail applied
touch "$(dirname "$show")/changed" && printf 'applied offline' >"$show/notes.txt" || fail applied
echo applied
kill -9 "$pid"
wait_for_end program || fail killed
wait "$pid" 2>/dev/null
echo killed
if [ -n "$newer" ]; then
  cp "$newer" "$project" || fail replaced
  echo replaced
fi

watch_file "$project" || fail watch
"$program" >>"$log" 2>&1 &
pid=$!
watch_process program "$pid"
wait_for_window '^Unsaved Changes$' || fail offered
echo offered
type_into '^Unsaved Changes$' Return || fail recover
wait_for_window "$title" || fail recovered
if [ -n "$newer" ]; then newer_kept || fail recovered; fi
echo recovered
watch_file "$project" || fail watch
type_into "$title" ctrl+s || fail save
if [ -n "$newer" ]; then
  wait_for_window '^Project File Changed$' || fail asked
  newer_kept || fail asked
  echo asked
  type_into '^Project File Changed$' Escape || fail kept
  wait_for_no_window '^Project File Changed$' || fail kept
  newer_kept || fail kept
  echo kept
  type_into "$title" ctrl+q || fail told
  # The close packs nothing over the newer file: the message says the work is kept.
  wait_for_window '^Vestro Studio$' || fail told
  type_into '^Vestro Studio$' Return || fail told
  newer_kept || fail told
  echo told
else
  # Saved as the user sees it: the file written, and its window no longer marked changed.
  wait_for_change "$project" || fail saved
  wait_for_window "^[^*]*$title\$" || fail saved
  echo saved
  type_into "$title" ctrl+q || fail quit
fi
wait_for_end program || fail quit
wait "$pid" 2>/dev/null
if [ -n "$newer" ]; then newer_kept || fail quit; fi
echo quit
