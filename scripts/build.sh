#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1, with extra CMake options).
# ZY_JOBS sets the number of parallel jobs (default: one per core). ZY_BUILD_STEP=configure only
# configures, ZY_BUILD_STEP=build only builds a folder configured before (the test command configures
# its three folders at once).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
dir="${1:-build}"
shift || true
step="${ZY_BUILD_STEP:-all}"
case "$step" in
all | configure | build) ;;
*)
    echo "ZY_BUILD_STEP must be configure, build or all, not \"$step\"" >&2
    exit 2
    ;;
esac
if [ "$step" != build ]; then
    # ccache (installed by setup.sh) makes rebuilds across worktrees and build folders cheap.
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
fi
if [ "$step" != configure ]; then
    cmake --build "$dir" --parallel "$jobs"
fi
