#!/usr/bin/env bash
# Set-up, build and every test: the normal build, the non-GUI tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of every fuzz harness. ZY_JOBS sets the number of
# parallel jobs (default: one per core); fuzzers never run more at once than there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh

export GTEST_COLOR=no

# A configure keeps one core busy: the sanitizer and fuzz builds configure beside the format check and
# the normal build's configure (their output shows only when they fail).
configure_logs="$(mktemp -d "${TMPDIR:-/tmp}/zy-configure.XXXXXX")"
ZY_BUILD_STEP=configure bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZY_SANITIZE=ON \
    -DZY_BUILD_GUI=OFF -DZY_BUILD_BENCH=OFF >"$configure_logs/asan" 2>&1 &
asan_configure=$!
fuzz_configure=""
if [ -f fuzz/CMakeLists.txt ]; then
    CC=clang CXX=clang++ ZY_BUILD_STEP=configure bash scripts/build.sh build-fuzz -DZY_BUILD_FUZZ=ON \
        -DZY_BUILD_GUI=OFF -DZY_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$configure_logs/fuzz" 2>&1 &
    fuzz_configure=$!
fi
# wait_configure PID NAME: fails, showing the configure's output, when that configure failed.
wait_configure() {
    if ! wait "$1"; then
        echo "configuring build-$2 failed:" >&2
        cat "$configure_logs/$2" >&2
        return 1
    fi
}
normal_tests=""
# Whatever stops the script, the configures and the normal tests finish (the tests' Xvfb with them)
# and the tests' report shows.
finish() {
    wait $asan_configure $fuzz_configure 2>/dev/null || true
    rm -rf "$configure_logs"
    if [ -n "$normal_tests" ]; then report_normal_tests || true; fi
}
trap finish EXIT

echo "== format =="
bash scripts/check-format.sh

echo "== build =="
bash scripts/build.sh build
# GUI tests start their own Xvfb (the zy_display fixtures); nothing here needs a display. They run one
# at a time on a display (the keyboard walk on one of its own) and mostly wait on their windows, so
# the tests of the normal build run beside the sanitizer build; their report follows the sanitizer tests.
normal_log="build/normal-tests.log"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900) >"$normal_log" 2>&1 &
normal_tests=$!
report_normal_tests() {
    local status=0
    wait "$normal_tests" || status=$?
    normal_tests=""
    echo "== tests of the normal build =="
    cat "$normal_log"
    return "$status"
}

echo "== sanitizer build (address, undefined) =="
wait_configure "$asan_configure" asan
ZY_BUILD_STEP=build bash scripts/build.sh build-asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" -LE 'gui|fuzz' --timeout 900)
report_normal_tests

if [ -n "$fuzz_configure" ]; then
    echo "== fuzz harnesses (bounded) =="
    wait_configure "$fuzz_configure" fuzz
    cmake --build build-fuzz --parallel "$jobs" --target fuzzers
    # Each harness keeps one core busy for its whole time: never more of them than cores.
    (cd build-fuzz && ctest --output-on-failure -j "$((jobs < cores ? jobs : cores))" -L fuzz --timeout 900)
fi
