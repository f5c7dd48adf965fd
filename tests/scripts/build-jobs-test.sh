#!/usr/bin/env sh
# scripts/build-jobs.sh against made-up machines: cores, MiB available, peak MiB per job, jobs.
set -eu
script="$(dirname "$0")/../../scripts/build-jobs.sh"
meminfo=$(mktemp)
trap 'rm -f "$meminfo"' EXIT
status=0
check() {
    cores=$1 available_mb=$2 peak_mb=$3 expected=$4
    if [ "$available_mb" = none ]; then
        printf 'MemTotal:        1024 kB\n' >"$meminfo"
    else
        printf 'MemTotal:        %d kB\nMemAvailable:    %d kB\n' $((available_mb * 2048)) $((available_mb * 1024)) >"$meminfo"
    fi
    got=$(KORVO_CORES=$cores KORVO_MEMINFO=$meminfo "$script" "$peak_mb")
    if [ "$got" != "$expected" ]; then
        echo "$cores cores, $available_mb MiB available, $peak_mb MiB per job: expected $expected jobs, got $got" >&2
        status=1
    fi
}
check 2 16384 2000 2   # the cores bound it
check 15 23552 2000 11 # the memory bounds it
check 8 3999 2000 1    # a part of a job's peak is not room for another job
check 4 1000 2000 1    # always one job, even short of memory
check 4 none 2000 4    # no figure for the memory: the cores
exit "$status"
