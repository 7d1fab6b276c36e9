#!/bin/sh
# play.sh's command line, without building anything: its usage, the port's
# refusals, and a port already in use named with the next free one.
#   play_test.sh SOURCE_DIR
# Exit status 77 (skipped) where python3 is not installed.
set -u
play="$1/play.sh"
command -v python3 >/dev/null 2>&1 || { echo "SKIPPED: python3 is not installed"; exit 77; }
export CHESS_NO_INSTALL=1
failed=0

expect() {  # STATUS TEXT ARGUMENT...: the status and a line of the output
    want_status=$1 want_text=$2
    shift 2
    out=$("$play" "$@" 2>&1)
    status=$?
    if [ "$status" != "$want_status" ] || ! printf '%s\n' "$out" | grep -qF -- "$want_text"; then
        echo "FAIL: play.sh $*: status $status (want $want_status), said: $out (want: $want_text)"
        failed=1
    else
        echo "ok: play.sh $*: status $status"
    fi
}

expect 0 "usage: ./play.sh" --help
expect 2 "usage: ./play.sh" --bogus
expect 2 "usage: ./play.sh" --build-only extra
expect 2 'the port must be a number, not ""' web ""
expect 2 'the port must be a number, not "80a"' web 80a
expect 2 "the port must be 1 to 65535, not 70000" web 70000
expect 2 "usage: ./play.sh" web 8000 extra

# A port taken by a server of our own, in 8200-8299, and the one after it
# free: play.sh names both and stops before it builds.
work=$(mktemp -d)
python3 -c 'import socket, sys, time
for port in range(8200, 8299):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        t = socket.socket()
        t.bind(("127.0.0.1", port + 1))
        t.close()
    except OSError:
        continue
    s.listen()
    print(port, flush=True)
    time.sleep(60)
' >"$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
if [ -n "$port" ]; then
    expect 1 "port $port is in use; try ./play.sh web $((port + 1))" web "$port"
else
    echo "FAIL: no free pair of ports in 8200-8299 for the test"
    failed=1
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit "$failed"
