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
for n in $(seq 221 260); do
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

cd "$out"  # no j.bmp here
"$prog" >"$out/program.log" 2>&1 &
prog_pid=$!
wait_for has_window '^SDSD$' || fail "no test-cube box"
box=$(visible '^SDSD$')
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool windowraise "$box"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 24)) click 1
wait_for has_window '^Orvanel v.1.0$' || fail "no main window"
main=$(visible '^Orvanel v.1.0$')
sleep 0.5

panel=""
for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ "$WIDTH" = 337 ] && [ "$HEIGHT" = 377 ]; then panel=$w; fi
done
[ -n "$panel" ] || fail "no view panel"
import -window "$panel" "$out/start.png"
[ "$(pixel "$out/start.png" 168 188)" = "255 0 255" ] || fail "not magenta: $(pixel "$out/start.png" 168 188)"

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
