#!/bin/bash
# Times the program's start from outside with a real X client (see README.md):
#   bench/startup/run.sh PROGRAM [SCORE] [RUNS]
# PROGRAM: the built program (a release build); SCORE: a MusicXML file for the
# second case (default: the MusicXML suite's 41c-StaffGroups.xml); RUNS:
# counted runs per case (default 7), after one run not counted. Without a
# display it runs itself under xvfb-run. Prints a table with the load average.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
program=${1:?usage: run.sh PROGRAM [SCORE] [RUNS]}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
score=${2:-$source_root/tests/interchange_data/musicxml-suite/41c-StaffGroups.xml}
score=$(cd "$(dirname "$score")" && pwd)/$(basename "$score")
runs=${3:-7}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$score" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe=$work/startup_probe
c++ -std=c++17 -O2 "$here/StartupProbe.cpp" -o "$probe" -lX11 -lXtst

load() { cut -d' ' -f1-3 /proc/loadavg; }

# One start in a new home folder (the preferences as a first start has them,
# so an empty start asks for a new score); prints "mapped answered keys".
one_start() {
    local home
    home=$(mktemp -d "$work/home.XXXX")
    HOME=$home "$probe" "$@" 2>>"$work/errors.txt"
    rm -rf "$home"
}

# The median, least and most of the numbers on standard input.
stats() {
    sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                         printf "%.0f | %.0f | %.0f", m, v[1], v[NR] }'
}

# A case: its name, then the probe's arguments.
run_case() {
    local name=$1
    shift
    local before after
    before=$(load)
    one_start "$@" >/dev/null || true
    : >"$work/case.txt"
    for _ in $(seq "$runs"); do
        one_start "$@" >>"$work/case.txt" || echo "a start failed: $(tail -1 "$work/errors.txt")" >&2
    done
    after=$(load)
    [ -n "${STARTUP_BENCH_SHOW:-}" ] && cat "$work/case.txt" >&2
    echo "| $name, window mapped | $(cut -d' ' -f1 "$work/case.txt" | stats) | $before / $after |"
    echo "| $name, key answered | $(cut -d' ' -f2 "$work/case.txt" | stats) | $before / $after |"
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $runs runs a case (ms from the program's start)"
echo
echo "| start | median | least | most | load before / after |"
echo "| --- | --- | --- | --- | --- |"
run_case "empty start to the New Score dialog" "New Score" Escape unmap -- "$program"
run_case "$(basename "$score") on the command line" "[$(basename "$score" .xml)]" Alt+f menu -- "$program" "$score"
