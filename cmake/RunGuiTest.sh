#!/usr/bin/env bash
# RunGuiTest.sh STATE_DIR PROGRAM [ARGS...]
# Runs one GUI test on the fixture's display with a pinned environment: X11 backend, scale 1, the
# Adwaita theme, a fresh HOME and XDG folders, and LC_ALL (ZY_TEST_LOCALE, default C.UTF-8).
set -uo pipefail
state="$1"
shift
if [ ! -f "$state/display" ]; then
    echo "RunGuiTest: no display (the zy_display fixture did not start)" >&2
    exit 1
fi
home="$(mktemp -d "${TMPDIR:-/tmp}/zy-gui-test.XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run"
chmod 700 "$home/run"
env -u WAYLAND_DISPLAY -u GTK_MODULES -u SESSION_MANAGER \
    DISPLAY="$(cat "$state/display")" XAUTHORITY="$state/Xauthority" \
    GDK_BACKEND=x11 GDK_SCALE=1 GDK_DPI_SCALE=1 GTK_THEME=Adwaita NO_AT_BRIDGE=1 \
    GTK_CSD=0 LC_ALL="${ZY_TEST_LOCALE:-C.UTF-8}" \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
    "$@"
