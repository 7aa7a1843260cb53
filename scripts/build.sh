#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1, with extra CMake options).
# ZY_JOBS sets the number of parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
dir="${1:-build}"
shift || true
# ccache (installed by setup.sh) makes rebuilds across worktrees and build folders cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "$jobs"
