#!/usr/bin/env bash
# Puts the simulated instrument's calibration set where the program looks for it (its settings'
# calibration folder, else the one its first run makes), and where the instrument-control library
# looks by default (the console's folder). With an all-good user defect map, so the set's day counts
# as the last self-diagnosis. zy5kcal returns at once for a set that is already there.
# Usage: scripts/simulated-calibration.sh [BIN_FOLDER] (default build/bin)
set -euo pipefail
bin="${1:-build/bin}"
if [ ! -x "$bin/zy5kcal" ] || [ ! -x "$bin/zy2d-measure" ]; then
    echo "simulated-calibration.sh: zy5kcal or zy2d-measure is not built in $bin" >&2
    exit 1
fi
program_folder="$("$bin/zy2d-measure" --calibration-folder)"
"$bin/zy5kcal" --quiet --user-defect-map --folder "$program_folder"
"$bin/zy5kcal" --quiet --user-defect-map
