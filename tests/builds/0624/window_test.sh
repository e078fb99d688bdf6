#!/bin/bash
# Orvanel-0624 in a real window under Xvfb: open the sample through the menu and the file
# dialog, close the texture box, pick the first mesh, drag to turn it.
# window_test.sh <program> <sample.tr4> <output dir>; exit 77 (skipped) without the X tools.
set -euo pipefail
prog=$(readlink -f "$1")
sample=$(readlink -f "$2")
out=$3
mkdir -p "$out"
out=$(readlink -f "$out")
rm -f "$out"/*.png "$out"/*.log

. "$(dirname "$0")/../../support/xsession.sh"

"$prog" >"$out/program.log" 2>&1 &
prog_pid=$!
main=$(window_named '^DOVEDUVAV$')
before=$(xdotool search --onlyvisible --name '^$' | tr '\n' ' ')

open_level "$main" "$sample"

close_new_box $before

panel=$(panel_of_size 321 385) || fail "no view panel"
import -window "$panel" "$out/loaded.png"
[ "$(pixel "$out/loaded.png" 160 192)" = "255 255 255" ] || fail "drawn before a pick"

# Objeto:0, the first line of the list.
xdotool mousemove --window "$main" 45 98 click 1
sleep 0.8
import -window "$panel" "$out/picked.png"
[ "$(pixel "$out/picked.png" 160 192)" != "255 255 255" ] || fail "the picked mesh is not at the view's centre"

xdotool mousemove --window "$panel" 100 200 mousedown 3
for i in $(seq 1 12); do
  xdotool mousemove --window "$panel" $((100 + i)) 200
  sleep 0.02
done
xdotool mouseup 3
sleep 0.8
import -window "$panel" "$out/dragged.png"
changed=$(compare -metric AE "$out/picked.png" "$out/dragged.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "the drag changed only ${changed} pixels"
echo "window test: passed"
