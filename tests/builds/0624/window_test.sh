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
wait_for has_window '^DOVEDUVAV$' || fail "no main window"
main=$(visible '^DOVEDUVAV$')
before=$(xdotool search --onlyvisible --name '^$' | tr '\n' ' ')

xdotool mousemove --window "$main" 20 10 click 1
sleep 0.3
xdotool mousemove --window "$main" 50 37 click 1
wait_for has_window '^Abrir Archivo de Tomb Raider 4$' || fail "no file dialog"
dialog=$(visible '^Abrir Archivo de Tomb Raider 4$')
xdotool windowfocus "$dialog"
xdotool mousemove --window "$dialog" 200 150
sleep 0.2
xdotool key ctrl+a BackSpace
xdotool type --delay 15 "/$sample"
xdotool key Return

wait_for unnamed_new $before || fail "no message box"
box=$(unnamed_new $before)
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool windowraise "$box"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 24)) click 1
gone() { ! xdotool search --onlyvisible --name '^$' 2>/dev/null | grep -qx "$box"; }
wait_for gone || fail "the message box did not close"

panel=""
for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ "$WIDTH" = 321 ] && [ "$HEIGHT" = 385 ]; then panel=$w; fi
done
[ -n "$panel" ] || fail "no view panel"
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
