#!/usr/bin/env bash
# scripts/controller-simulator answers --help and refuses what it does not know before it builds
# or starts anything: a first try of --help must not start a build in a new folder.
set -uo pipefail
script="$1/scripts/controller-simulator"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VS_BUILD="$scratch/build"
failed=0
check() {  # expected exit code, what the output must hold, arguments...
  local want=$1 text=$2
  shift 2
  local out rc
  out=$("$script" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out" || [ -e "$VS_BUILD" ]; then
    echo "FAIL: controller-simulator $*: exit $rc (wanted $want), output: $out"
    failed=1
  fi
}
check 0 "usage: scripts/controller-simulator" --help
check 0 "usage: scripts/controller-simulator" -h
check 2 "unknown option --bogus" --bogus
check 2 "unknown option --bogus" --program --bogus
check 2 "is not a folder" "$scratch/no-such-show"
exit "$failed"
