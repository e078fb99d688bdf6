#!/usr/bin/env bash
# Drives the real Orvanel in a real X window with xdotool: File > Open Source, the sample typed
# into the file chooser, the message box closed, "Moveable:0" picked, then right-drags in the
# view: plain (turns), with Ctrl (zooms), with Shift (pans). Screenshots of the view: the first
# must show the textured figure, each drag must change it.
#
#   window_test.sh <Orvanel> <sample.tr4> <output dir>
#
# Uses $DISPLAY when set (tools/test.sh starts an Xvfb), else starts an Xvfb of its own; with
# WINDOW_TEST_DEPTH set (24 or 16) it always starts its own, at that depth.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
prog=$1
sample=$(readlink -f "$2")
out=$3
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log

xsession_depth=${WINDOW_TEST_DEPTH:-24}
[ -n "${WINDOW_TEST_DEPTH:-}" ] || xsession_shared=1
. "$(dirname "$0")/../support/xsession.sh"

"$prog" >"$program_log" 2>&1 &
prog_pid=$!

main=$(window_named '^DOVEDUVAV$')
before=$(xdotool search --onlyvisible --name '^$' | tr '\n' ' ')

open_level "$main" "$sample"

# The message box, with no owner and an empty caption.
close_new_box $before

# The panel is the main window's child of the view's size.
panel=$(panel_of_size 321 385) || fail "no view panel"

# "Moveable:0", the first line of the source list.
xdotool mousemove --window "$main" 45 98 click 1
sleep 0.8
import -window "$panel" "$out/picked.png"
# The shirt's front, the mouth, the gap between the legs (as the headless tests probe them).
near "$(pixel "$out/picked.png" 160 125)" 0 140 150 || fail "no shirt at the view's centre: $(pixel "$out/picked.png" 160 125)"
near "$(pixel "$out/picked.png" 160 60)" 180 40 50 || fail "no mouth: $(pixel "$out/picked.png" 160 60)"
near "$(pixel "$out/picked.png" 160 240)" 255 255 255 || fail "no gap between the legs"

# A right-drag to the right turns the figure.
xdotool mousemove --window "$panel" 100 200 mousedown 3
for i in $(seq 1 12); do
  xdotool mousemove --window "$panel" $((100 + i)) 200
  sleep 0.02
done
xdotool mouseup 3
sleep 0.8
import -window "$panel" "$out/dragged.png"
changed=$(compare -metric AE "$out/picked.png" "$out/dragged.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 2000 ] 2>/dev/null || fail "the drag changed only ${changed} pixels"

# Non-white pixels of a screenshot of the view.
covered() { compare -metric AE "$1" "$out/white.png" null: 2>&1 | cut -d' ' -f1 || true; }
convert -size 321x385 xc:white "$out/white.png"
# drag <modifier> <x0> <y0> <dx> <dy> <steps>: a right-drag with a key held.
drag() {
  xdotool keydown "$1"
  xdotool mousemove --window "$panel" "$2" "$3" mousedown 3
  for i in $(seq 1 "$6"); do
    xdotool mousemove --window "$panel" $(($2 + i * $4)) $(($3 + i * $5))
    sleep 0.02
  done
  xdotool mouseup 3
  xdotool keyup "$1"
  sleep 0.8
}

# Ctrl: dragging down zooms out, the figure shrinks.
drag ctrl 100 200 0 1 3
import -window "$panel" "$out/zoomed.png"
before=$(covered "$out/dragged.png")
after=$(covered "$out/zoomed.png")
[ "$after" -gt 0 ] && [ $((after * 10)) -lt $((before * 7)) ] ||
  fail "Ctrl+drag did not shrink the figure: $before then $after pixels covered"

# Shift: dragging right pans the figure.
drag shift 150 200 1 0 10
import -window "$panel" "$out/panned.png"
changed=$(compare -metric AE "$out/zoomed.png" "$out/panned.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 500 ] 2>/dev/null || fail "Shift+drag changed only ${changed} pixels"

# File > Exit ends the program, cleanly.
xdotool mousemove --window "$main" 20 10 click 1
sleep 0.3
xdotool mousemove --window "$main" 30 57 click 1
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "still running after File > Exit"
status=0
wait "$prog_pid" || status=$?
prog_pid=""
[ "$status" = 0 ] || fail "Orvanel exited with $status"
echo "window test passed; screenshots in $out"
