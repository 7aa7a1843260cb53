#!/usr/bin/env bash
# XvfbFixture.sh start|stop STATE_DIR [SCREEN [DPI [WM]]]
# The one X display of a test run (CTest fixture): 1920 x 1080 x 24 at 96 dpi, its own cookie, no
# window manager. start writes STATE_DIR/display, STATE_DIR/Xauthority and STATE_DIR/pid. A test that
# needs another screen (a large one at 144 dpi) starts one of its own with SCREEN (2880x1620x24) and DPI.
# WM "openbox" runs that window manager on the display (cmake/openbox-rc.xml) and returns once it has
# taken the screen (its check window named on the root window); "none" (the default) runs none.
set -euo pipefail
action="$1"
state="$2"
screen="${3:-1920x1080x24}"
dpi="${4:-96}"
wm="${5:-none}"

if [ "$action" = stop ]; then
    if [ -f "$state/wm-pid" ]; then
        wmpid="$(cat "$state/wm-pid")"
        kill "$wmpid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$wmpid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$state/wm-pid"
    fi
    if [ -f "$state/pid" ]; then
        pid="$(cat "$state/pid")"
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$state/pid" "$state/display"
    fi
    exit 0
fi

case "$wm" in
none | openbox) ;;
*)
    echo "XvfbFixture: unknown window manager '$wm' (none or openbox)" >&2
    exit 2
    ;;
esac

# start_openbox DISPLAY: the window manager on our display, waited for until it manages the screen
start_openbox() {
    local display="$1" wmpid
    env -u SESSION_MANAGER DISPLAY="$display" XAUTHORITY="$auth" XDG_CONFIG_HOME="$state/config" \
        openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" >"$state/openbox.log" 2>&1 &
    wmpid=$!
    echo "$wmpid" >"$state/wm-pid"
    # an X server under load may take seconds: wait for the property, bounded by a minute
    for _ in $(seq 1200); do
        kill -0 "$wmpid" 2>/dev/null || break
        if DISPLAY="$display" XAUTHORITY="$auth" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id'; then
            echo "openbox on $display (pid $wmpid)"
            return 0
        fi
        sleep 0.05
    done
    echo "XvfbFixture: openbox did not take $display:" >&2
    cat "$state/openbox.log" >&2
    kill "$wmpid" 2>/dev/null || true
    rm -f "$state/wm-pid"
    return 1
}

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
        [ "$wm" = none ] && exit 0
        # a server still on its way up may refuse the window manager's connection: it tries again
        for _ in 1 2 3 4 5; do
            start_openbox ":$n" && exit 0
            kill -0 "$pid" 2>/dev/null || break
        done
        "$0" stop "$state"
        exit 1
    fi
    kill "$pid" 2>/dev/null || true
    xauth -q -f "$auth" remove ":$n" || true
done
echo "XvfbFixture: no display could be started" >&2
exit 1
