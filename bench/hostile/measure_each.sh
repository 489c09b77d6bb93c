#!/bin/bash
# Opens each hostile file alone with the bench, RUNS times in one process,
# and prints one line per file: the result (or devices read), the least
# time of the runs, and the peak resident memory of that process as
# /usr/bin/time -v reports it, with the load average before the file.
#
# Usage: bench/hostile/measure_each.sh BENCH [SOURCE] [RUNS] [NAME]
#   BENCH   the staverly_hostile_bench program of a build
#   SOURCE  the source tree (default: the current folder)
#   RUNS    runs per file (default 5); the peak memory covers all of them
#   NAME    only the files whose name holds this text (default: all)
#
# The bench opens a window for an import's progress, so without a display
# run it under xvfb-run.

set -u
bench=${1:?usage: measure_each.sh BENCH [SOURCE] [RUNS] [NAME]}
source=${2:-.}
runs=${3:-5}
only=${4:-}

files=()
for pattern in "tests/files_data/fuzz/*.stvx" "tests/files_data/fuzz-import/*.mid" "tests/files_data/fuzz-import/*.stv" \
               "tests/files_data/fuzz-import/*.xml" "tests/files_data/fuzz-import/*.mxl" "tests/devices_data/fuzz/*.xml"; do
    for file in $source/$pattern; do
        [ -e "$file" ] || continue
        [[ -z "$only" || "$(basename "$file")" == *"$only"* ]] && files+=("$file")
    done
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%-48s %-12s %10s %10s  %s\n' file result "least ms" "peak MB" "load (1 5 15 min)"
for file in "${files[@]}"; do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    line=$(/usr/bin/time -v -o "$log" "$bench" "$source" "$runs" "$file" 2>/dev/null | tail -n 1)
    peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$log")
    name=$(basename "$file")
    # The bench's line: name, size, "result N" or "devices N", time in ms.
    result=$(sed -E 's/.*(result|devices) +(-?[0-9]+).*/\1 \2/' <<< "$line")
    ms=$(awk '{ print $(NF - 1) }' <<< "$line")
    printf '%-48s %-12s %10s %10s  %s\n' "$name" "$result" "$ms" "$peak" "$load"
done
