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

for tool in Xvfb xdotool import convert compare xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 181 220); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:$n
    break
  fi
done
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() {
  echo "window test: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  cat "$out/program.log" >&2 || true
  exit 1
}
wait_for() {
  for _ in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(visible "$1")" ]; }
unnamed_new() {
  for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    case " $* " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
  done
  return 1
}
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }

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
