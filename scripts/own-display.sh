#!/usr/bin/env bash
# Runs a command with a virtual X server of its own: CTest starts one per test
# suite, so that suites running side by side do not take the keyboard focus
# from each other's windows or show up in each other's screenshots. Without
# Xvfb the command runs on the display it was given.
set -u

if ! command -v Xvfb > /dev/null 2>&1; then
    exec "$@"
fi

number_file=$(mktemp)
# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$number_file" 2> /dev/null &
server=$!

stop_server() {
    kill "$server" 2> /dev/null
    wait "$server" 2> /dev/null
    rm -f "$number_file"
}
trap 'stop_server; exit 143' TERM INT HUP

for _ in $(seq 1 400); do
    if grep -q '^[0-9][0-9]*$' "$number_file" 2> /dev/null || ! kill -0 "$server" 2> /dev/null; then
        break
    fi
    sleep 0.05
done

number=$(head -n 1 "$number_file")
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "own-display: the virtual X server did not start" >&2
    stop_server
    exit 1
fi

DISPLAY=":$number" "$@" &
child=$!
trap 'kill "$child" 2> /dev/null; stop_server; exit 143' TERM INT HUP
wait "$child"
status=$?
stop_server
exit "$status"
