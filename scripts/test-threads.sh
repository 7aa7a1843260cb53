#!/usr/bin/env bash
# The tests that start threads (label "threads"), built with ThreadSanitizer into build-tsan/. Any
# report fails the run. ZY_JOBS sets the number of parallel jobs (default: one per core);
# ZY_TSAN_REPEAT runs each test that many times (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh

repeat="${ZY_TSAN_REPEAT:-1}"
echo "== thread sanitizer build =="
bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZY_SANITIZE_THREAD=ON -DZY_BUILD_GUI=OFF \
    -DZY_BUILD_BENCH=OFF
echo "== tests that start threads, under ThreadSanitizer =="
(cd build-tsan && GTEST_COLOR=no TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j "$jobs" -L threads --repeat "until-fail:$repeat")
