#!/usr/bin/env bash
# Builds the GM Player bench (release) and runs it with each bank given
# (TimGM6mb by default), printing its tables with the load beside each row.
# JOBS (default 3) compile jobs; BUILD (default build/bench) the build folder.
#
# Usage: bench/gmplayer/run_tables.sh [BANK.sf2]...
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build/bench}
jobs=${JOBS:-3}
banks=("$@")
[ ${#banks[@]} -gt 0 ] || banks=(/usr/share/sounds/sf2/TimGM6mb.sf2)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTAVERLY_TESTS=OFF -DSTAVERLY_BENCH_GMPLAYER=ON >/dev/null
cmake --build "$build" -j "$jobs" --target staverly_gmplayer_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bank in "${banks[@]}"; do
    echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
    (cd "$work" && "$build/staverly_gmplayer_bench" --sf2 "$bank")
done
