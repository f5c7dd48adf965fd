#!/bin/sh
# Two `korvo --headless` processes play a network match on 127.0.0.1 over a bad link (100 ms
# round trip, 5% loss, 5% reordering) and must print the same final line.
set -eu
korvo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
port=$(( 40000 + $$ % 20000 ))
faults="--net-delay 50 --net-jitter 5 --net-loss 5 --net-reorder 5 --net-frames 600 --seed 4"
"$korvo" --headless --host "$port" $faults >"$work/host.txt" 2>&1 &
host=$!
sleep 0.3
status=0
timeout 120 "$korvo" --headless --join "127.0.0.1:$port" $faults >"$work/join.txt" 2>&1 || status=$?
wait "$host" || status=$?
cat "$work/host.txt" "$work/join.txt"
[ "$status" -eq 0 ] || { echo "a side failed ($status)"; exit 1; }
hostLine=$(tail -n 1 "$work/host.txt")
joinLine=$(tail -n 1 "$work/join.txt")
case "$hostLine" in "result: network match, frames 600, digest "*) ;; *) echo "no final digest"; exit 1 ;; esac
[ "$hostLine" = "$joinLine" ] || { echo "the two sides ended apart"; exit 1; }
