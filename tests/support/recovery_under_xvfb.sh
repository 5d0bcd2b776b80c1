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
#   kept        (with NEWER_FILE) Cancel (Escape) left the newer file as it was
#   told        (with NEWER_FILE) Ctrl+Q's close kept the work, saying so, and packed nothing
#   quit        Ctrl+Q ended the program
# Any failure prints "FAILED <step>" and the program's output.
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
fail() { echo "FAILED $1"; cat "$log"; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
# Focuses the window of that title and types the keys.
type_into() {
  local window
  for _ in $(seq 1 20); do
    window=$(find_window "$1" 5) && timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null && {
      sleep 0.3
      timeout 5 xdotool key --clearmodifiers "$2"
      return 0
    }
    sleep 0.3
  done
  return 1
}
working="$XDG_DATA_HOME/Vestro Studio/Working Projects"
name=$(basename "$project")

"$program" "$project" >"$log" 2>&1 &
pid=$!
find_window "$name" 90 >/dev/null || fail opened
echo opened
show=$(ls -d "$working"/*/"$name" 2>/dev/null | head -n 1)
[ -d "$show" ] || fail applied
touch "$(dirname "$show")/changed" && printf 'applied offline' >"$show/notes.txt" || fail applied
echo applied
sleep 0.5
kill -9 "$pid"
wait "$pid" 2>/dev/null
echo killed
if [ -n "$newer" ]; then
  cp "$newer" "$project" || fail replaced
  echo replaced
fi

"$program" >>"$log" 2>&1 &
pid=$!
find_window '^Unsaved Changes$' 90 >/dev/null || fail offered
echo offered
type_into '^Unsaved Changes$' Return || fail recover
find_window "$name" 60 >/dev/null || fail recovered
echo recovered
before=$(stat -c %Y.%s "$project")
sleep 1.1  # a write now shows in the file's time
type_into "$name" ctrl+s || fail save
if [ -n "$newer" ]; then
  find_window '^Project File Changed$' 60 >/dev/null || fail asked
  echo asked
  type_into '^Project File Changed$' Escape || fail kept
  sleep 1
  cmp -s "$newer" "$project" || fail kept
  echo kept
  type_into "$name" ctrl+q || fail told
  # The close packs nothing over the newer file: the message says the work is kept.
  find_window '^Vestro Studio$' 60 >/dev/null || fail told
  type_into '^Vestro Studio$' Return || fail told
  cmp -s "$newer" "$project" || fail told
  echo told
else
  for _ in $(seq 1 100); do
    [ "$(stat -c %Y.%s "$project")" != "$before" ] && break
    sleep 0.1
  done
  [ "$(stat -c %Y.%s "$project")" != "$before" ] || fail saved
  echo saved
  type_into "$name" ctrl+q || fail quit
fi
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail quit
echo quit
