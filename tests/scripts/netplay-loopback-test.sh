#!/bin/sh
# Two `korvo --headless` processes play a whole network match on 127.0.0.1 over a bad link
# (100 ms round trip, 5% loss, 5% reordering) and must print the same final line, a decided
# one. The host listens on a port the system picks. The client joins it by the address the host
# prints ("address"), or by hearing its announcements ("lan"), which go to this machine only.
set -eu
korvo="$1"
mode="${2:-address}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults="--net-delay 50 --net-jitter 5 --net-loss 5 --net-reorder 5 --seed 4 --rounds 1"

# The rest of the first line of file $1 that starts with $2, once it is there.
await() {
    for _ in $(seq 300); do
        line=$(grep -m1 "^$2" "$1" 2>/dev/null || true)
        if [ -n "$line" ]; then
            echo "${line#"$2"}"
            return 0
        fi
        sleep 0.1
    done
    echo "no line '$2' in $1:" >&2
    cat "$1" >&2
    return 1
}

if [ "$mode" = lan ]; then
    timeout 150 "$korvo" --headless --join lan --net-discovery-port 0 $faults >"$work/join.txt" 2>&1 &
    joiner=$!
    discovery=$(await "$work/join.txt" "searching the local network on port ")
    timeout 150 "$korvo" --headless --host 0 --net-announce --net-broadcast 127.0.0.1 \
        --net-discovery-port "$discovery" $faults >"$work/host.txt" 2>&1 &
    hoster=$!
else
    timeout 150 "$korvo" --headless --host 0 $faults >"$work/host.txt" 2>&1 &
    hoster=$!
    address=$(await "$work/host.txt" "hosting on ")
    timeout 150 "$korvo" --headless --join "$address" $faults >"$work/join.txt" 2>&1 &
    joiner=$!
fi
status=0
wait "$hoster" || status=$?
wait "$joiner" || status=$?
cat "$work/host.txt" "$work/join.txt"
[ "$status" -eq 0 ] || { echo "a side failed ($status)"; exit 1; }
hostLine=$(tail -n 1 "$work/host.txt")
joinLine=$(tail -n 1 "$work/join.txt")
case "$hostLine" in "result: winner player "*", digest "*) ;; *) echo "no decision"; exit 1 ;; esac
[ "$hostLine" = "$joinLine" ] || { echo "the two sides ended apart"; exit 1; }
