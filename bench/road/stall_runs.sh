#!/usr/bin/env bash
# Runs bench_road several times and sums up each of its stall lines over the runs: the longest
# gap's least, median and most, with the load average before each run, since one run on a shared
# machine says little. As root (a venue network and an X server for each run), from the source
# folder; VS_BENCH_CORES pins every run, the X server with it, to processors of its own:
#
#   VS_BENCH_CORES=12-14 bench/road/stall_runs.sh build-release 7 [test functions...]
#
# The other variables of bench_road (VS_BENCH_SECONDS) pass through.
set -u
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_FOLDER [RUNS [TEST_FUNCTION...]]" >&2
  exit 2
fi
build=$1
runs=${2:-7}
shift $(($# >= 2 ? 2 : 1))
source=$(cd "$(dirname "$0")/../.." && pwd)
pin=()
[ -n "${VS_BENCH_CORES:-}" ] && pin=(taskset -c "$VS_BENCH_CORES")
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for run in $(seq "$runs"); do
  echo "run $run of $runs, load $(cut -d' ' -f1 /proc/loadavg)"
  # An X server of its own for each run: xvfb-run -a can hand one display to two runs at once.
  "${pin[@]}" "$source/tests/support/venue_network.sh" "$source/tests/support/private_x_server.sh" 1280x1024x24 \
    env QT_QPA_PLATFORM=xcb \
    "$build/bench/bench_road" "$@" | grep '^stall:' | tee -a "$lines"
done
echo "over $runs runs (least / median / most longest gap):"
python3 - "$lines" <<'SUM'
import re, statistics, sys
gaps = {}
for line in open(sys.argv[1], encoding="utf-8"):
    found = re.match(r"stall: (.*?): longest gap (\d+) ms", line)
    if found:
        gaps.setdefault(found.group(1), []).append(int(found.group(2)))
for name, values in gaps.items():
    print(f"  {name}: {min(values)} / {statistics.median_low(values)} / {max(values)} ms")
SUM
