#!/bin/sh
# Runs a command on a private Xvfb display, with no window manager or with a light one:
#
#     sh scripts/with-xvfb.sh [--wm none|openbox|twm] COMMAND [ARG...]
#
# The display number is picked at random among free ones, so that runs at the same time (tests,
# other users of Xvfb) never share a display. The command gets DISPLAY, QT_QPA_PLATFORM=xcb and
# its own XDG_CONFIG_HOME and XDG_RUNTIME_DIR; its exit status is the script's.
set -eu

wm=none
if [ "${1:-}" = "--wm" ]; then
    wm=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--wm none|openbox|twm] COMMAND..." >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/morvel-xvfb.XXXXXX")
chmod 700 "$work"
server=
manager=
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    [ -n "$server" ] && wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes the display number to -displayfd once it accepts connections, and exits at once
# when the number is taken; either way the loop knows within a few seconds.
display=
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    # Far above the numbers people and helpers pick by hand.
    number=$(( $(od -An -N2 -tu2 /dev/urandom) % 800 + 200 ))
    if [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
        continue
    fi
    : >"$work/ready"
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/ready" \
        >"$work/xvfb.log" 2>&1 &
    server=$!
    tries=0
    while [ ! -s "$work/ready" ] && kill -0 "$server" 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ -s "$work/ready" ] && kill -0 "$server" 2>/dev/null; then
        display=":$number"
        break
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
done
if [ -z "$display" ]; then
    echo "$0: could not start Xvfb" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 1
fi

export DISPLAY="$display"
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

case "$wm" in
    none) ;;
    openbox)
        openbox --sm-disable >"$work/wm.log" 2>&1 &
        manager=$!
        # openbox announces itself on the root window when it manages the screen.
        tries=0
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
            tries=$((tries + 1))
            [ $tries -lt 100 ] || { echo "$0: openbox did not start" >&2; exit 1; }
            sleep 0.05
        done
        ;;
    twm)
        # By default twm lets the user place each new window with the mouse, holding the server
        # meanwhile; here windows go where the program puts them.
        printf 'RandomPlacement\nUsePPosition "on"\nNoGrabServer\n' >"$work/twmrc"
        twm -f "$work/twmrc" >"$work/wm.log" 2>&1 &
        manager=$!
        # twm announces nothing; it is ready once it has put its icon manager or menus in place,
        # which takes well under a second.
        sleep 0.5
        kill -0 "$manager" 2>/dev/null || { echo "$0: twm did not start" >&2; exit 1; }
        ;;
    *)
        echo "$0: unknown window manager '$wm'" >&2
        exit 2
        ;;
esac

status=0
"$@" || status=$?
exit $status
