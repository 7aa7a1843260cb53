#!/usr/bin/env bash
# Measures the processing steps (ProcessingStepsBench.cpp) of this tree and of an earlier commit
# (default: the last one before the tables were kept and the pool followed the affinity mask) the
# same way: one source, both builds, runs taken in turn, pinned with taskset. Prints the medians.
#   bench/instrument_control/measure-steps.sh [--build-only] [before-commit] [repetitions]
# Builds into build/ (this tree) and build/before/ (the earlier commit, exported there).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_only=0
if [[ "${1:-}" == "--build-only" ]]; then build_only=1; shift; fi
before="${1:-20cdd93}"
repetitions="${2:-5}"
jobs="${ZY_JOBS:-3}"
cpus="${ZY_BENCH_CPUS:-0-$(($(nproc) - 1))}"
two_cpus="${ZY_BENCH_TWO_CPUS:-0,1}"
out="build/steps"
mkdir -p "$out"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# This tree.
cmake -S . -B build -G Ninja "${launcher[@]}" >/dev/null
cmake --build build --parallel "$jobs" --target processing_steps_bench correction_bench measurement_bench

# The earlier commit with this benchmark added to it.
src="build/before/src"
if [[ ! -f "$src/.commit" || "$(cat "$src/.commit")" != "$before" ]]; then
    rm -rf "$src"
    mkdir -p "$src"
    git archive "$before" | tar -x -C "$src"
    echo "$before" >"$src/.commit"
fi
# Copied only when it differs, so that an unchanged source is not compiled again.
cmp -s bench/instrument_control/ProcessingStepsBench.cpp "$src/bench/instrument_control/ProcessingStepsBench.cpp" ||
    cp bench/instrument_control/ProcessingStepsBench.cpp "$src/bench/instrument_control/"
grep -q processing_steps_bench "$src/bench/instrument_control/CMakeLists.txt" ||
    printf 'zy_add_bench(processing_steps_bench SOURCES ProcessingStepsBench.cpp\n    LIBS Zy2DControlCore Zy5kCal Zy5kSimCore INTERNAL instrument_control)\n' \
        >>"$src/bench/instrument_control/CMakeLists.txt"
cmake -S "$src" -B build/before/build -G Ninja -DZY_BUILD_GUI=OFF "${launcher[@]}" >/dev/null
cmake --build build/before/build --parallel "$jobs" --target processing_steps_bench
[[ $build_only == 1 ]] && exit 0

declare -A bins=([before]=build/before/build/bin/processing_steps_bench [after]=build/bin/processing_steps_bench)
rm -f "$out"/*.json
{
    echo "$(nproc) CPUs: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
    echo "before: $before, after: $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with changes)')"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$out/conditions.txt"
for ((r = 0; r < repetitions; ++r)); do
    for version in before after; do
        taskset -c "$cpus" "${bins[$version]}" --benchmark_format=json \
            --benchmark_out="$out/$version-all-$r.json" --benchmark_out_format=json >/dev/null
        taskset -c "$two_cpus" "${bins[$version]}" --benchmark_filter='BM_ChainAgainstFloor/0|BM_EmptyStep' \
            --benchmark_out="$out/$version-two-$r.json" --benchmark_out_format=json >/dev/null
    done
done
# This tree only: the finish's two passes against the fused form.
taskset -c "$cpus" build/bin/correction_bench --benchmark_filter=BM_FinishForms \
    --benchmark_repetitions="$repetitions" --benchmark_out="$out/finish.json" --benchmark_out_format=json >/dev/null
# This tree only: the chain plane by plane as a measurement runs it, beside the frames' hand-over.
taskset -c "$cpus" build/bin/measurement_bench --benchmark_filter=BM_ChainByPlanes \
    --benchmark_repetitions="$repetitions" --benchmark_out="$out/planes.json" --benchmark_out_format=json >/dev/null
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/conditions.txt"
python3 bench/instrument_control/steps-table.py "$out" "$repetitions" | tee "$out/table.md"
