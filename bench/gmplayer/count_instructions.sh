#!/usr/bin/env bash
# Counts the instructions of each synthesizer's in-process render loop under
# callgrind, file by file: a measure of the work that the machine's load does
# not move, to read beside the timed tables of a shared machine. The bench
# (built as run_tables.sh builds it) renders one side at a time (--side); the
# loop's count is the part callgrind writes at its end.
# BUILD (default build/bench) the build folder; BANK (default TimGM6mb);
# SIDES=gmplayer counts the GM Player's alone (FluidSynth's do not change
# with a change of the GM Player).
#
# Usage: bench/gmplayer/count_instructions.sh [FILE.mid]...
# Without files: the bench's dense and sparse files and the four-part score.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build/bench}
bank=${BANK:-/usr/share/sounds/sf2/TimGM6mb.sf2}
bench=$build/staverly_gmplayer_bench
[ -x "$bench" ] || { echo "build the bench first: $bench" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=()
for file in "$@"; do files+=("$(realpath "$file")"); done
if [ ${#files[@]} -eq 0 ]; then
    # The bench writes its own two files beside its WAV; a quick run makes them.
    (cd "$work" && "$bench" --sf2 "$bank" --out made.wav --quick >/dev/null)
    files=("$work/made.mid" "$work/made-sparse.mid" "$root/bench/gmplayer/quartet-sketch.mid")
fi

# The instructions of the labelled part of one side's run of one file.
count() {
    local side=$1 file=$2 label=$3 out=$work/cg-$1
    rm -f "$out"*
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$bench" --sf2 "$bank" --midi "$file" --out "$work/side.wav" --side "$side" >/dev/null 2>&1)
    for part in "$out".*; do
        if grep -q "^desc: Trigger: Client Request: $label" "$part"; then
            awk '/^(summary|totals):/ { print $2; exit }' "$part"
            return
        fi
    done
    echo "-"
}

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, bank $(basename "$bank")"
echo "| file | GM Player loop instructions | FluidSynth loop instructions | ratio |"
echo "| --- | --- | --- | --- |"
for file in "${files[@]}"; do
    ours=$(count gmplayer "$file" "GM Player loop")
    theirs=-
    [ "${SIDES:-}" = gmplayer ] || theirs=$(count fluidsynth "$file" "FluidSynth loop")
    ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { if (a ~ /^[0-9]+$/ && b ~ /^[0-9]+$/ && b > 0) printf "%.2f", a / b; else print "-" }')
    printf '| %s | %s | %s | %s |\n' "$(basename "$file")" \
        "$(awk -v v="$ours" 'BEGIN { if (v ~ /^[0-9]+$/) printf "%.1f M", v / 1e6; else print "-" }')" \
        "$(awk -v v="$theirs" 'BEGIN { if (v ~ /^[0-9]+$/) printf "%.1f M", v / 1e6; else print "-" }')" "$ratio"
done
