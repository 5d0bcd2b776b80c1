#!/usr/bin/env bash
# Runs a command beside an X server of its own. Xvfb picks a free display itself (-displayfd), so
# runs side by side never take one display (xvfb-run -a can: it looks for a free one before it
# takes it). It listens only on the abstract socket, which belongs to the network namespace: the
# tests run their servers in namespaces of their own, where a display's abstract socket is always
# free, and a server that also made /tmp/.X11-unix/X<n> would put its socket file in place of
# another namespace's server's (the program then could not connect to it). It never resets: by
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
mkfifo "$dir/display" || exit 2
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -nolisten unix -noreset 3>"$dir/display" 2>"$dir/log" &
xpid=$!
number=
read -r number <"$dir/display"
if [ -z "$number" ]; then
  echo "private_x_server.sh: Xvfb did not start" >&2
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
