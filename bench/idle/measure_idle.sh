#!/usr/bin/env bash
# The program's CPU use while it waits with a score open and nothing
# playing, measured from outside: it starts the program under its own Xvfb
# display with the score given, lets it settle, then reads the user and
# system time of each of its threads from /proc before and after a window
# of SECONDS, and prints each thread's share of one core, its wakes a
# second (voluntary context switches: each time it slept and was woken,
# which the machine's load changes little), the whole, and the load
# average beside them.
#
# Usage: bench/idle/measure_idle.sh PROGRAM [SCORE] [SECONDS] [SETTLE_SECONDS]
#   PROGRAM  the built program (e.g. build/bench/Staverly_artefacts/Release/Staverly)
#   SCORE    a score to open (default tests/files_data/reference.stvx)
# A home and temporary folder of its own are made and removed, so the
# person's preferences are neither read nor changed.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:?usage: $0 PROGRAM [SCORE] [SECONDS] [SETTLE_SECONDS]}")
score=$(realpath "${2:-$root/tests/files_data/reference.stvx}")
window=${3:-20}
settle=${4:-15}

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=":$(( 200 + RANDOM % 500 ))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/home" "$work/tmp"
cp "$score" "$work/score.${score##*.}"
HOME="$work/home" TMPDIR="$work/tmp" DISPLAY="$display" "$program" "$work/score.${score##*.}" >"$work/out.txt" 2>&1 &
program_pid=$!
sleep "$settle"
if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "the program ended before the measure:"; cat "$work/out.txt"; exit 1
fi

ticks=$(getconf CLK_TCK)
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$1/status" 2>/dev/null || echo 0; }
declare -A before names woken
for task in /proc/$program_pid/task/*; do
    id=${task##*/}
    read -r -a f < <(sed 's/^.*) //' "$task/stat")
    before[$id]=$(( f[11] + f[12] ))
    woken[$id]=$(wakes "$task")
    names[$id]=$(cat "$task/comm")
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
sleep "$window"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "program: $program"
echo "score:   $score"
echo "window:  ${window} s after ${settle} s to settle; load average before: $load_before, after: $load_after"
echo
echo "| thread | id | CPU in the window | share of one core | wakes a second |"
echo "| --- | --- | --- | --- | --- |"
total=0
total_wakes=0
for task in /proc/$program_pid/task/*; do
    id=${task##*/}
    [ -n "${before[$id]:-}" ] || before[$id]=0
    [ -n "${names[$id]:-}" ] || names[$id]=$(cat "$task/comm" 2>/dev/null || echo "?")
    read -r -a f < <(sed 's/^.*) //' "$task/stat")
    used=$(( f[11] + f[12] - before[$id] ))
    woke=$(( $(wakes "$task") - ${woken[$id]:-0} ))
    total=$(( total + used ))
    total_wakes=$(( total_wakes + woke ))
    { [ "$used" -gt 0 ] || [ "$woke" -gt 0 ]; } && printf '| %s | %s | %d ms | %.2f %% | %.1f |\n' "${names[$id]}" "$id" $(( used * 1000 / ticks )) \
        "$(echo "$used * 100 / ($ticks * $window)" | bc -l)" "$(echo "$woke / $window" | bc -l)"
done
printf '| whole program | | %d ms | %.2f %% | %.1f |\n' $(( total * 1000 / ticks )) "$(echo "$total * 100 / ($ticks * $window)" | bc -l)" \
    "$(echo "$total_wakes / $window" | bc -l)"
