#!/usr/bin/env bash
# XvfbFixture.sh start|stop STATE_DIR [SCREEN [DPI]]
# The one X display of a test run (CTest fixture): 1920 x 1080 x 24 at 96 dpi, its own cookie, no
# window manager. start writes STATE_DIR/display, STATE_DIR/Xauthority and STATE_DIR/pid. A test that
# needs another screen (a large one at 144 dpi) starts one of its own with SCREEN (2880x1620x24) and DPI.
set -euo pipefail
action="$1"
state="$2"
screen="${3:-1920x1080x24}"
dpi="${4:-96}"

if [ "$action" = stop ]; then
    if [ -f "$state/pid" ]; then
        pid="$(cat "$state/pid")"
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$state/pid" "$state/display"
    fi
    exit 0
fi

mkdir -p "$state"
"$0" stop "$state"
auth="$state/Xauthority"
: >"$auth"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    xauth -q -f "$auth" add ":$n" . "$cookie"
    Xvfb ":$n" -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -auth "$auth" >"$state/xvfb.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    # the display is ours only when our server holds its lock: another run may have started one on the
    # same number at the same time, whose socket is there while ours is on its way out
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] &&
        [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ]; then
        echo "$pid" >"$state/pid"
        echo ":$n" >"$state/display"
        echo "Xvfb on :$n (pid $pid)"
        exit 0
    fi
    kill "$pid" 2>/dev/null || true
    xauth -q -f "$auth" remove ":$n" || true
done
echo "XvfbFixture: no display could be started" >&2
exit 1
