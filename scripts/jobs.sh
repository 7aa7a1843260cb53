#!/usr/bin/env bash
# Sourced by the build and test scripts: ZY_JOBS parallel jobs (a positive whole number), by default
# one per core; cores holds the number of cores.
cores="$(nproc)"
jobs="${ZY_JOBS:-$cores}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "ZY_JOBS must be a positive whole number, not \"$jobs\"" >&2
    exit 2
fi
