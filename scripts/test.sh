#!/usr/bin/env bash
# Set-up, build and every test: the normal build, the non-GUI tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of every fuzz harness. ZY_JOBS sets the number of
# parallel jobs (default: one per core); fuzzers never run more at once than there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh

export GTEST_COLOR=no

echo "== format =="
bash scripts/check-format.sh

echo "== build =="
bash scripts/build.sh build
# GUI tests start their own Xvfb (the zy_display fixture); nothing here needs a display. They run one
# at a time and mostly wait on their windows (about a third of a core for four minutes), so the tests
# of the normal build run beside the sanitizer build; their report follows the sanitizer tests.
normal_log="build/normal-tests.log"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900) >"$normal_log" 2>&1 &
normal_tests=$!
# Whatever stops the script, the normal tests finish (their Xvfb with them) and their report shows.
report_normal_tests() {
    local status=0
    wait "$normal_tests" || status=$?
    echo "== tests of the normal build =="
    cat "$normal_log"
    return "$status"
}
trap 'report_normal_tests || true' EXIT

echo "== sanitizer build (address, undefined) =="
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZY_SANITIZE=ON -DZY_BUILD_GUI=OFF -DZY_BUILD_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" -LE 'gui|fuzz' --timeout 900)
trap - EXIT
report_normal_tests

if [ -f fuzz/CMakeLists.txt ]; then
    echo "== fuzz harnesses (bounded) =="
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZY_BUILD_FUZZ=ON -DZY_BUILD_GUI=OFF \
        -DZY_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-fuzz --parallel "$jobs" --target fuzzers
    # Each harness keeps one core busy for its whole time: never more of them than cores.
    (cd build-fuzz && ctest --output-on-failure -j "$((jobs < cores ? jobs : cores))" -L fuzz --timeout 900)
fi
