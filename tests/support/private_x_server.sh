#!/usr/bin/env bash
# Runs a command beside an X server of its own, on a display number no other run of this script
# holds (xvfb-run -a can give one display twice: it looks for a free one before it takes it); the
# server says when it is ready (-displayfd). It listens only on the abstract socket, which belongs
# to the network namespace: a server that also made /tmp/.X11-unix/X<n> would put its socket file
# in place of another namespace's server's (the program then could not connect to it). It never resets: by
# default a server starts afresh whenever its last client leaves, and a client connecting meanwhile
# is dropped (a script's xdotool leaving as the program it started connects: "could not connect to
# display"). The server goes when the command ends; the exit status is the command's.
# Usage: private_x_server.sh SCREEN COMMAND [ARGUMENTS...]   (SCREEN: WIDTHxHEIGHTxDEPTH)
set -u
screen=$1
shift
dir=$(mktemp -d) || exit 2
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
# Each server compiles its keymap into /var/lib/xkb/server-<display>.xkm, which every namespace
# shares: two servers of one display number in two namespaces wrote and read one file at once
# ("Failed to compile keymap", 1 of 6 runs side by side). So each takes a number no other run of
# this script holds, claimed by a lock beside the others' (the lock goes with the script).
number=
for candidate in $(seq 20 219); do
  exec 4>"/tmp/vs-x-display-$candidate.lock" || continue
  if flock -n 4; then
    number=$candidate
    break
  fi
  exec 4>&-
done
if [ -z "$number" ]; then
  echo "private_x_server.sh: no display number is free" >&2
  exit 2
fi
mkfifo "$dir/display" || exit 2
Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp -nolisten unix -noreset 3>"$dir/display" 2>"$dir/log" 4>&- &
xpid=$!
ready=
read -r ready <"$dir/display"
if [ -z "$ready" ]; then
  echo "private_x_server.sh: Xvfb did not start on :$number" >&2
  cat "$dir/log" >&2
  exit 2
fi
export DISPLAY=":$number"
"$@"
status=$?
# A server gone before its command ended is told, with what it said, or the command's failure to
# reach its display would be all there is to read.
if ! kill -0 "$xpid" 2>/dev/null; then
  echo "private_x_server.sh: Xvfb on :$number ended before the command" >&2
  cat "$dir/log" >&2
fi
exit "$status"
