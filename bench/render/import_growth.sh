#!/bin/bash
# The import's growth with the score's length, two builds of the render
# bench side by side: for each size the two programs run in turn (before,
# then after), each with --import (the import and the re-flow of the
# generated score, least of three each), under a display of its own. A row
# gives the machine's load over the last minute when the row began, each
# program's import and re-flow (wall, least of three), the processor time
# of the import and of the re-flow on the program's thread (least of three;
# "-" from a build that does not print it) and the processor time of its
# whole run (user and system: three imports, three re-flows, the making of
# the file and the program's start), which waiting for a busy machine's
# cores does not inflate as it does the wall time.
#
#   bench/render/import_growth.sh BEFORE_PROGRAM AFTER_PROGRAM [SIZE ...]
#   bench/render/import_growth.sh /tmp/bench-before build/bench/staverly_render_bench 200x16 400x16
#
# Sizes default to 200x16 400x16 800x16 1600x16 3200x16.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BEFORE_PROGRAM AFTER_PROGRAM [SIZE ...]" >&2
    exit 1
fi
BEFORE=$(realpath "$1")
AFTER=$(realpath "$2")
shift 2
SIZES=("$@")
if [ ${#SIZES[@]} -eq 0 ]; then
    SIZES=(200x16 400x16 800x16 1600x16 3200x16)
fi
cd "$(dirname "$0")/../.."
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT

# One program on one size: "IMPORT_MS REFLOW_MS IMPORT_CPU_MS REFLOW_CPU_MS CPU_S".
run() {
    local program=$1 size=$2 cpu
    cpu=$( { TIMEFORMAT='%U %S'; time xvfb-run -a -s "-screen 0 1280x1024x24" "$program" . --import "$size" > "$OUT" 2>&1; } 2>&1 )
    local times
    times=$(grep "generated" "$OUT" | awk -F'|' '{ for (i = 5; i <= 8; ++i) { gsub (/ /, "", $i); if ($i == "") $i = "-" } print $5, $6, $7, $8 }')
    echo "$times $(echo "$cpu" | awk '{ printf "%.1f", $1 + $2 }')"
}

echo "| score | load | import before, ms | import after, ms | re-flow before, ms | re-flow after, ms | import processor before, ms | import processor after, ms | re-flow processor before, ms | re-flow processor after, ms | processor before, s | processor after, s |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |"
for size in "${SIZES[@]}"; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    read -r beforeMs beforeFlow beforeImportCpu beforeFlowCpu beforeCpu < <(run "$BEFORE" "$size")
    read -r afterMs afterFlow afterImportCpu afterFlowCpu afterCpu < <(run "$AFTER" "$size")
    echo "| ${size/x/ x } | $load | $beforeMs | $afterMs | $beforeFlow | $afterFlow | $beforeImportCpu | $afterImportCpu | $beforeFlowCpu | $afterFlowCpu | $beforeCpu | $afterCpu |"
done
