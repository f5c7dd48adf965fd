#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes their seed corpora and runs each for a bounded time.
#   FUZZ_SECONDS  seconds per target (default 25)
#   FUZZ_TARGETS  the targets to run (default all: content_file content_pack animation_file
#                 replay preferences network_message)
#   FUZZ_SEED     the fuzzer's random seed (default 1, so that a run can be repeated; 0 picks one)
# New inputs the fuzzer finds collect in build/fuzz/corpus/<target>; an input that crashes a
# target is kept in build/fuzz/artifacts/<target>/ and the script fails, naming it. Run one
# again with `build/fuzz/fuzz/korvo_fuzz_<target> FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
seconds="${FUZZ_SECONDS:-25}"
targets="${FUZZ_TARGETS:-content_file content_pack animation_file replay preferences network_message}"
seed="${FUZZ_SEED:-1}"
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/korvo_fuzz_seeds" "$seeds" .
mkdir -p "$seeds/replay"
# Recorded matches, seeded differently: two and ten seconds (small inputs keep the fuzzer fast).
# The frame cap stops them undecided, which the game reports with exit status 3.
record() {
    local status=0
    "$build/apps/korvo/korvo" --headless --seed "$1" --max-frames "$2" --record "$3" >/dev/null || status=$?
    if [[ "$status" -ne 0 && "$status" -ne 3 ]]; then
        echo "fuzz: recording the seed replay $3 failed (exit $status)" >&2
        exit 1
    fi
}
record 3 120 "$seeds/replay/short.replay"
record 7 600 "$seeds/replay/longer.replay"
# Network messages: an input message with one entry and a state digest, each after its layout byte.
mkdir -p "$seeds/network_message"
printf '\021\000\001\000\000\000\005\000\000\000\000\000\000\000\004\000\000\000\000\000\000\000\001\000\000\000\005\000\000\000\000\000\000\000\021\000\000\000\200' \
    >"$seeds/network_message/input"
printf '\000\004\002\000\000\000\036\000\000\000\000\000\000\000\001\002\003\004\005\006\007\010' \
    >"$seeds/network_message/digest"

status=0
for target in $targets; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    if "$build/fuzz/korvo_fuzz_$target" -max_total_time="$seconds" -timeout=20 -seed="$seed" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$seeds/$target" >"$log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
        echo "fuzz ($target): ${seconds} s, ${runs:-?} inputs, nothing found"
    else
        echo "fuzz ($target): FAILED; the input is in $artifacts/, the log in $log" >&2
        grep -E '^(==[0-9]+==ERROR|SUMMARY|broken promise|.*runtime error)' "$log" | head -n 5 >&2 || true
        status=1
    fi
done
exit "$status"
