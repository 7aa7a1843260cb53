#!/usr/bin/env bash
# Set-up, build and start. Without a real instrument the simulated one answers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
bin=build/bin
if [ -x "$bin/zy5kcal" ]; then "$bin/zy5kcal" --quiet || echo "run.sh: no calibration set for the simulated instrument" >&2; fi
if [ -x "$bin/ZY-Q41w" ]; then
    exec "$bin/ZY-Q41w" "$@"
fi
# Until the program lands, the instrument console is the most complete thing there is.
exec "$bin/zy2d-console" "$@"
