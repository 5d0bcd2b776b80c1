#!/usr/bin/env bash
# Runs a command beside an X server of its own. Xvfb picks a free display itself (-displayfd), so
# runs side by side never take one display (xvfb-run -a can: it looks for a free one before it
# takes it). It listens only on the abstract socket, which belongs to the network namespace: the
# tests run their servers in namespaces of their own, where a display's abstract socket is always
# free, and a server that also made /tmp/.X11-unix/X<n> would put its socket file in place of
# another namespace's server's (the program then could not connect to it). The server goes when
# the command ends; the exit status is the command's.
# Usage: private_x_server.sh SCREEN COMMAND [ARGUMENTS...]   (SCREEN: WIDTHxHEIGHTxDEPTH)
set -u
screen=$1
shift
dir=$(mktemp -d) || exit 2
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display" || exit 2
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -nolisten unix 3>"$dir/display" 2>"$dir/log" &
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
