#!/usr/bin/env bash
# Set-up, build and start. Without a real instrument the simulated one answers, its calibration set
# already where the program looks. Without a display the program runs under Xvfb, saves pictures of
# its splash, the dialogs its start shows, the main window and the About box in build/screenshots,
# and ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
bin=build/bin
bash scripts/simulated-calibration.sh "$bin" || echo "run.sh: no calibration set for the simulated instrument" >&2
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin/ZY-Q41w" "$@"
fi
shots="$PWD/build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"
# The program ends its picture run by itself; the time limit only guards against a hang.
timeout --kill-after=10 180 xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/ZY-Q41w" --screenshot="$shots" "$@"
echo "run.sh: no display; pictures of the program are in build/screenshots:"
(cd "$shots" && ls -1 ./*.png | sed 's|^\./|  |')
