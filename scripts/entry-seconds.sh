#!/usr/bin/env bash
# Writes tests/entry_seconds.txt, the time of each CTest entry that CTest
# uses to start the longest entries first, from the times CTest kept of the
# last run of the test build (`make test`): run it after a full run on a
# machine like CI's, and commit the list.
set -euo pipefail
cd "$(dirname "$0")/.."

costs=build/test/Testing/Temporary/CTestCostData.txt
if [[ ! -f "$costs" ]]; then
    echo "entry-seconds: no $costs; run make test first" >&2
    exit 1
fi

{
    echo "# The seconds each CTest entry took in a run of the test build: CTest"
    echo "# starts the longest first (cmake/ListTestSuites.cmake). Written by"
    echo "# scripts/entry-seconds.sh; an entry not listed is guessed from its tests."
    # A line is "<entry> <runs> <seconds>" (an entry's name may hold spaces);
    # the failed entries follow a line of dashes.
    awk '/^---/ { exit } NF >= 3 { seconds = $NF; name = $0; sub(/ [^ ]+ [^ ]+$/, "", name);
         printf "%d %s\n", seconds + 0.999, name }' "$costs" | sort -k1,1nr -k2
} > tests/entry_seconds.txt
echo "entry-seconds: $(grep -c '^[0-9]' tests/entry_seconds.txt) entries written to tests/entry_seconds.txt"
