#!/bin/sh
# Makes the README's screenshots from the real program: morvel under a private Xvfb server with
# openbox and a fresh configuration (build/e2e/morvel-with-x starts them), driven with xdotool as
# a person would, captured with ImageMagick's import into docs/screenshots/.
# usage: sh scripts/screenshots.sh [BUILD_DIR]   (default build/, made by scripts/test.sh)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
program="$build/app/morvel"
out="$top/docs/screenshots"
[ -x "$program" ] || { echo "screenshots: build $program first (sh scripts/test.sh)" >&2; exit 1; }
mkdir -p "$out"

# The rest runs on a private X server with openbox, started by the one X starter of the tests,
# which gives the program a fresh configuration.
if [ -z "${MORVEL_SCREENSHOTS_ON_X:-}" ]; then
    starter="$build/e2e/morvel-with-x"
    [ -x "$starter" ] || { echo "screenshots: build $starter first (sh scripts/test.sh)" >&2; exit 1; }
    MORVEL_SCREENSHOTS_ON_X=1 exec "$starter" --wm openbox sh "$0" "$build"
fi

work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

(cd "$work" && exec "$program") >"$work/morvel.log" 2>&1 &
pids="$pids $!"

window_named() {
    tries=0
    while :; do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "screenshots: no window \"$1\"" >&2; return 1; }
        sleep 0.1
    done
}
main=$(window_named '^Morvel')
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.3
}
shot() {
    # The window with its frame: the frame's window is the client's parent under openbox.
    import -window "$1" -frame "$out/$2.png"
    echo "screenshots: $out/$2.png"
}
keys() {
    focus "$main"
    xdotool type --delay 150 "$1"
    sleep 0.5
}
run_for() {
    keys g
    sleep "$1"
    keys g
}

away() {
    xdotool mousemove 1279 1023  # the pointer out of the pictures
}
# Randomize scatters one cell in 64 of the window at a time; sixteen of them make a soup of about
# a fifth, run for a moment at 2x2 pixels a cell, then seen at 8x8.
keys 2
for press in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
    xdotool type '!'
done
run_for 0.6
away
shot "$main" soup-scale-2
keys 4
away
shot "$main" soup-scale-4

# The Boxes View beside the main window: one pixel for each 8x8 box of the plane.
focus "$main"
xdotool key alt+o
sleep 0.5
xdotool key v
window_named '^Boxes View' >/dev/null
sleep 0.5
import -window root "$work/screen.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
convert "$work/screen.png" -crop "$((WIDTH + 20))x$((HEIGHT + 60))+$((X - 10))+$((Y - 40))" +repage \
    "$out/boxes-view.png"
echo "screenshots: $out/boxes-view.png"
focus "$main"
xdotool key alt+o
sleep 0.5
xdotool key v
sleep 0.5

# The Options dialog; Tab goes OK, Cancel, the two rule fields, Colour Advance, the two colour
# buttons, 3D Cells. Both boxes ticked, OK.
keys O
options=$(window_named '^Morvel Options')
focus "$options"
shot "$options" options-dialog
xdotool key Tab Tab Tab Tab space Tab Tab Tab space Return
sleep 0.5

# Raised 3D cells at 16x16 pixels, their colour moving through the blend as generations pass.
keys C
keys 5
for press in 1 2 3; do
    xdotool type '!'
done
run_for 1.5
away
shot "$main" cells-3d-colour-advance

keys Q
sleep 1
