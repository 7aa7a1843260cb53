#!/usr/bin/env bash
# The monkey (program_monkey_tests) against the program built with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan-gui/: for each seed, every window in a program of its own,
# then every window of the table in turn in one program (what one window leaves behind meets the
# next). Any sanitizer report, crash, hang or toolkit assertion fails the run. ZY_MONKEY_SEEDS lists
# the seeds (default: the suite's and two more); ZY_MONKEY_STEPS the inputs of a window on its own
# (default 80), ZY_MONKEY_TURN_STEPS those of the whole turn (default 400, about a dozen a window);
# ZY_MONKEY_IMPATIENT=0 keeps the driver from typing while a progress runs;
# ZY_MONKEY_JOBS how many sessions run at once; ZY_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh

seeds="${ZY_MONKEY_SEEDS:-20261216 7 11}"
turn_steps="${ZY_MONKEY_TURN_STEPS:-400}"
echo "== sanitizer build of the program (address, undefined) =="
ZY_BUILD_STEP=configure bash scripts/build.sh build-asan-gui -DCMAKE_BUILD_TYPE=Debug -DZY_SANITIZE=ON \
    -DZY_BUILD_GUI=ON -DZY_BUILD_BENCH=OFF
# the monkey's program and what it loads, not every test program
cmake --build build-asan-gui --parallel "$jobs" --target program_monkey_tests

# The toolkit's own allocations that live as long as the program are no finding of ours: leaks are
# not checked (the non-GUI sanitizer tests of scripts/test.sh check them).
export GTEST_COLOR=no ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
# the driver also clicks and types while a progress runs
export ZY_MONKEY_IMPATIENT="${ZY_MONKEY_IMPATIENT:-1}"
status=0
for seed in $seeds; do
    echo "== the monkey, seed $seed: each window in a program of its own =="
    (cd build-asan-gui && ZY_MONKEY_SEED="$seed" ctest -R '^program_monkey_tests$' --output-on-failure) ||
        status=1
    echo "== the monkey, seed $seed: every window in turn in one program =="
    (cd build-asan-gui && ZY_MONKEY_SEED="$seed" ZY_MONKEY_WINDOWS=in-turn ZY_MONKEY_STEPS="$turn_steps" \
        ctest -R '^program_monkey_tests$' --output-on-failure) || status=1
done
exit "$status"
