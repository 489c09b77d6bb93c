#!/bin/bash
# Runs the large-score benchmark for the wall-time tables of bench/README.md:
# this tree ("after") and, with --before, the program as it was when the
# benchmark was added ("before", commit 0418c15, built from its own tree in a
# temporary folder). Each program runs RUNS times (3 unless set) on the sizes
# given (1600x16 3200x16 1600x4 unless given): once counting heap blocks for
# the memory figures, the other runs with NOCOUNT=1 for the times. Every run's
# lines are printed as they come and kept in OUT (/tmp/staverly-tables-<time>.txt
# unless set); the load of the machine is printed before each run.
#
#   bench/run_tables.sh [--before] [SIZE...]
#   JOBS=3 RUNS=3 OUT=/tmp/tables.txt bench/run_tables.sh --before 1600x16 3200x16
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-3}
RUNS=${RUNS:-3}
OUT=${OUT:-${TMPDIR:-/tmp}/staverly-tables-$(date -u +%Y%m%d-%H%M%S).txt}
BEFORE_COMMIT=0418c15

BEFORE=0
if [ "${1:-}" = "--before" ]; then
    BEFORE=1
    shift
fi
SIZES=("$@")
if [ ${#SIZES[@]} -eq 0 ]; then
    SIZES=(1600x16 3200x16 1600x4)
fi

# Builds the benchmark of a source tree into its build/bench.
build() {
    cmake -S "$1" -B "$1/build/bench" -DCMAKE_BUILD_TYPE=Release -DSTAVERLY_TESTS=OFF -DSTAVERLY_BENCH=ON > /dev/null
    cmake --build "$1/build/bench" --target staverly_bench -j "$JOBS" > /dev/null
}

# Runs a benchmark program RUNS times, the first run counting heap blocks.
run() {
    local name=$1 program=$2
    for run in $(seq 1 "$RUNS"); do
        {
            echo "== $name, run $run of $RUNS ($( [ "$run" -eq 1 ] && echo "heap counted" || echo "NOCOUNT=1" )), $(date -u +%H:%M:%S) UTC, load: $(cut -d' ' -f1-3 /proc/loadavg)"
            if [ "$run" -eq 1 ]; then
                "$program" "${SIZES[@]}"
            else
                NOCOUNT=1 "$program" "${SIZES[@]}"
            fi
        } 2>&1 | tee -a "$OUT"
    done
}

echo "Building this tree's benchmark..."
build "$ROOT"
if [ "$BEFORE" -eq 1 ]; then
    BEFORE_TREE=$(mktemp -d /tmp/staverly_before.XXXXXX)
    trap 'rm -rf "$BEFORE_TREE"' EXIT
    echo "Building the benchmark of $BEFORE_COMMIT in $BEFORE_TREE (a whole release build)..."
    git -C "$ROOT" archive "$BEFORE_COMMIT" | tar -x -C "$BEFORE_TREE"
    if [ -d "$ROOT/.deps" ]; then
        cp -r "$ROOT/.deps" "$BEFORE_TREE/"
    fi
    build "$BEFORE_TREE"
fi

: > "$OUT"
run after "$ROOT/build/bench/staverly_bench"
if [ "$BEFORE" -eq 1 ]; then
    # The first program counts every heap block in every run (it has no
    # NOCOUNT), which slows its times a little.
    run before "$BEFORE_TREE/build/bench/staverly_bench"
fi
echo "Kept in $OUT"
