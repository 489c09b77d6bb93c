#!/bin/bash
# Times the user and system CPU of CTest entries of a test build, for two
# builds of the test program taken in turn, entry by entry, so that both
# meet the same load.
#
#   bench/suite/measure_entries.sh BUILD_DIR PROGRAM_A PROGRAM_B ENTRY...
#
# BUILD_DIR is a configured test build (its CTest file names the program
# BUILD_DIR/staverly_tests); PROGRAM_A and PROGRAM_B are copies of that
# program built from the two trees to compare (same build type and flags).
# Each entry runs alone (-j1) under its own display, first with A in place,
# then with B; the program that was in place is put back at the end. One
# line per run: entry, side, user s, system s, exit status, load average
# (one minute) before the run. MEASURE_CPUS, when set, pins every run to
# those cores (taskset's list, such as 2-7).
set -u

[ $# -ge 4 ] || { sed -n '2,16p' "$0" >&2; exit 2; }

build=$1; a=$2; b=$3; shift 3
program="$build/staverly_tests"
keep="$program.measure-kept"

[ -x "$a" ] && [ -x "$b" ] && [ -x "$program" ] || { echo "missing program" >&2; exit 2; }

cp -p "$program" "$keep" || exit 2
trap 'cp -p "$keep" "$program" && rm -f "$keep"' EXIT

printf '%-44s %-4s %9s %9s %4s %6s\n' entry side user system exit load
for entry in "$@"; do
    for side in A B; do
        if [ $side = A ]; then cp -p "$a" "$program"; else cp -p "$b" "$program"; fi
        load=$(cut -d' ' -f1 /proc/loadavg)
        out=$(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" \
            /usr/bin/time -f 'CPU %U %S' ${MEASURE_CPUS:+taskset -c "$MEASURE_CPUS"} ctest -j1 -R "^${entry}\$" 2>&1)
        status=$?
        cpu=$(printf '%s\n' "$out" | grep '^CPU ' | tail -1)
        printf '%-44s %-4s %9s %9s %4s %6s\n' "$entry" $side $(echo "$cpu" | cut -d' ' -f2) \
            $(echo "$cpu" | cut -d' ' -f3) $status "$load"
    done
done
