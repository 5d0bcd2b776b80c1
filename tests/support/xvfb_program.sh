#!/usr/bin/env bash
# What the scripts that drive the program under a private X server share; sourced, not run.
# Every step waits for its event (a window shown, a file written, a process ended), told by
# program_events.py as it happens, never for a time. A wait has one bound, only as a last guard far
# past any load (VS_WAIT_GUARD_SECONDS, default 300): reached, the step fails saying what it waited
# for, which is a finding about the machine or the script as much as about the program.

# Runs the calling script again beside an X server of its own, once.
run_inside_xvfb() {
  if [ -z "${INSIDE_XVFB:-}" ]; then
    export INSIDE_XVFB=1
    exec "$(dirname "${BASH_SOURCE[0]}")/private_x_server.sh" 1280x800x24 "$@"
  fi
}

guard=${VS_WAIT_GUARD_SECONDS:-300}
declare -A shown_windows=()  # the top-level windows shown now: id -> title
declare -A modal_windows=()  # those of them that are modal
declare -A ended_processes=()  # the names of the watched processes that have ended
declare -A changed_files=()  # the watched files written since they were watched
event=
window=
waited=

# Starts watching the X server's windows; call before the program starts, so no window it shows
# goes unseen, however briefly it stays.
start_events() {
  begin_wait
  coproc EVENTS { exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/program_events.py"; }
  next_event && [ "$event" = ready ]
}

# Tells "ended NAME" once the process PID ends (from then on: a name used again starts anew).
watch_process() {  # NAME PID
  unset "ended_processes[$1]"
  echo "process $1 $2" >&"${EVENTS[1]}"
}

# Tells "changed PATH" whenever the file is written or replaced from now on.
watch_file() {  # PATH
  begin_wait
  unset "changed_files[$1]"
  echo "file $1" >&"${EVENTS[1]}"
  while [ "$event" != "watching $1" ]; do
    case $event in "failed "*)
      waited="$1 to be watched: ${event#failed }"
      return 1
      ;;
    esac
    next_event || {
      waited="$1 to be watched"
      return 1
    }
  done
}

# Starts a wait: it ends by the guard from now, however many events come meanwhile.
wait_until=0
begin_wait() {
  wait_until=$((SECONDS + guard))
}

# Reads the next event into $event and keeps the state above; false when none came before the
# wait's guard (or the watcher ended).
next_event() {
  local rest id left=$((wait_until - SECONDS))
  [ "$left" -gt 0 ] && IFS= read -r -t "$left" event <&"${EVENTS[0]}" || {
    event=
    return 1
  }
  case $event in
    "shown "* | "titled "*)
      rest=${event#* }
      id=${rest%% *}
      if [ "$rest" = "$id" ]; then shown_windows[$id]=""; else shown_windows[$id]=${rest#* }; fi
      ;;
    "modal "*) modal_windows[${event#modal }]=1 ;;
    "hidden "*)
      unset "shown_windows[${event#hidden }]"
      unset "modal_windows[${event#hidden }]"
      ;;
    "ended "*) ended_processes[${event#ended }]=1 ;;
    "changed "*) changed_files[${event#changed }]=1 ;;
  esac
  return 0
}

# Sets $window to a shown window whose title matches the extended regular expression; false, with
# $waited saying what for, when the program ended first or the guard passed.
wait_for_window() {  # REGEX
  begin_wait
  local id
  while :; do
    for id in "${!shown_windows[@]}"; do
      if [[ ${shown_windows[$id]} =~ $1 ]]; then
        window=$id
        return 0
      fi
    done
    if [ -n "${ended_processes[program]:-}" ]; then
      waited="a window titled /$1/: the program ended first"
      return 1
    fi
    next_event || {
      waited="a window titled /$1/: none within the guard of $guard s"
      return 1
    }
  done
}

# Waits until no shown window's title matches.
wait_for_no_window() {  # REGEX
  begin_wait
  local id found
  while :; do
    found=
    for id in "${!shown_windows[@]}"; do
      [[ ${shown_windows[$id]} =~ $1 ]] && found=1
    done
    [ -z "$found" ] && return 0
    next_event || {
      waited="the window titled /$1/ to go: still there after the guard of $guard s"
      return 1
    }
  done
}

# Waits until the watched process of that name has ended.
wait_for_end() {  # NAME
  begin_wait
  while [ -z "${ended_processes[$1]:-}" ]; do
    next_event || {
      waited="the $1 to end: still running after the guard of $guard s"
      return 1
    }
  done
}

# Waits until the watched file is written; false, saying why, when the program ended first.
wait_for_change() {  # PATH
  begin_wait
  while [ -z "${changed_files[$1]:-}" ]; do
    if [ -n "${ended_processes[program]:-}" ]; then
      waited="$1 to be written: the program ended first"
      return 1
    fi
    next_event || {
      waited="$1 to be written: not within the guard of $guard s"
      return 1
    }
  done
}

# Focuses the shown window of that title and types the keys, once no other modal window is shown:
# keys typed into a window that a modal one blocks are dropped by design (a save's progress, up
# for a moment, took a Ctrl+Q meant for its window). A window may go between its event and the
# focus (xdotool then ends with an X error): the next event is awaited and it is looked for again.
type_into() {  # REGEX KEYS
  begin_wait
  local id blocked
  while :; do
    wait_for_window "$1" || return 1
    blocked=
    for id in "${!modal_windows[@]}"; do
      [ "$id" != "$window" ] && blocked=$id
    done
    if [ -n "$blocked" ]; then
      next_event || {
        waited="the modal window \"${shown_windows[$blocked]}\" to go before typing into /$1/"
        return 1
      }
      continue
    fi
    if timeout "$guard" xdotool windowfocus --sync "$window" 2>/dev/null; then
      timeout "$guard" xdotool key --clearmodifiers "$2" && return 0
      waited="the keys $2 to be typed into /$1/"
      return 1
    fi
    next_event || {
      waited="the window titled /$1/ to take the focus: no event within the guard of $guard s"
      return 1
    }
  done
}

# The text for a regular expression that matches it literally.
literally() {
  sed 's/[][\.*^$(){}?+|/]/\\&/g' <<<"$1"
}
