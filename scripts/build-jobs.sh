#!/usr/bin/env sh
# The number of parallel build jobs: the cores, but no more than the memory available holds
# with every job at the peak one compile job reaches (the argument, in MiB). Without a figure
# for the memory available (no /proc/meminfo), the cores. KORVO_CORES and KORVO_MEMINFO stand in
# for the machine's in the tests.
set -eu
peak_mb=${1:?usage: build-jobs.sh PEAK_MIB_PER_JOB}
cores=${KORVO_CORES:-$(nproc 2>/dev/null || echo 2)}
meminfo=${KORVO_MEMINFO:-/proc/meminfo}
available_kb=$(awk '/^MemAvailable:/ { print $2 }' "$meminfo" 2>/dev/null || true)
if [ -z "$available_kb" ]; then
    echo "$cores"
    exit 0
fi
jobs=$((available_kb / 1024 / peak_mb))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le "$cores" ] || jobs=$cores
echo "$jobs"
