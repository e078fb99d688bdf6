#!/bin/bash
# Orvanel-0618 in a real window under Xvfb, started in a directory without "j.bmp": close the
# test cube's box, see the magenta view, open the sample, pick the first mesh and watch it turn.
# window_test.sh <program> <sample.tr4> <output dir>; exit 77 (skipped) without the X tools.
set -euo pipefail
prog=$(readlink -f "$1")
sample=$(readlink -f "$2")
out=$3
mkdir -p "$out"
out=$(readlink -f "$out")
rm -f "$out"/*.png "$out"/*.log

. "$(dirname "$0")/../../../support/xsession.sh"

cd "$out"  # no j.bmp here
"$prog" >"$out/program.log" 2>&1 &
prog_pid=$!
box=$(window_named '^SDSD$')
press_ok "$box"
main=$(window_named '^Orvanel v.1.0$')
sleep 0.5

panel=$(panel_of_size 337 377) || fail "no view panel"
import -window "$panel" "$out/start.png"
[ "$(pixel "$out/start.png" 168 188)" = "255 0 255" ] || fail "not magenta: $(pixel "$out/start.png" 168 188)"

open_level "$main" "$sample"
closed() { ! has_window '^Abrir Archivo de Tomb Raider 4$'; }
wait_for closed || fail "the dialog did not close"
sleep 0.5

# Objeto:0, the first line of the list.
xdotool mousemove --window "$main" 45 98 click 1
sleep 1
import -window "$panel" "$out/picked.png"
[ "$(pixel "$out/picked.png" 168 188)" != "255 0 255" ] || fail "the picked mesh is not at the view's centre"
sleep 1
import -window "$panel" "$out/later.png"
changed=$(compare -metric AE "$out/picked.png" "$out/later.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the mesh did not turn: ${changed} pixels changed"
echo "window test: passed"
