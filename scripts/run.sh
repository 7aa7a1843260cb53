#!/usr/bin/env bash
# Set-up, build and start. Without a real instrument the simulated one answers. Without a display the
# program runs under Xvfb, saves pictures of its splash and main window in build/screenshots and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
bin=build/bin
if [ -x "$bin/zy5kcal" ]; then "$bin/zy5kcal" --quiet || echo "run.sh: no calibration set for the simulated instrument" >&2; fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin/ZY-Q41w" "$@"
fi
mkdir -p build/screenshots
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/ZY-Q41w" --screenshot="$PWD/build/screenshots" "$@"
echo "run.sh: no display; pictures of the program are in build/screenshots (splash.png, main.png)"
