#!/usr/bin/env bash
# Drives the demo program on the FLTK widget set with xdotool: the file dialog from the menu,
# a list pick while the owner-less message box is up, the box's OK, a list pick, right-drags
# with Ctrl and with Shift over the panel, typing into the edit field, a screenshot, File > Exit.
# Then checks the events the program logged and the screenshot's pixels.
#   window_test.sh <demo program> <work dir> <depth: 24 or 16>
# Uses $DISPLAY at depth 24 when set; otherwise (and always at depth 16) starts its own Xvfb.
set -euo pipefail
demo=$1
work=$2
depth=$3
rm -rf "$work"
mkdir -p "$work"
log=$work/events.log
shot=$work/screenshot.png

out=$work
program_log=$log
xsession_depth=$depth
[ "$depth" != 24 ] || xsession_shared=1
. "$(dirname "$0")/../../support/xsession.sh"

# Waits until the program has logged a line matching the pattern.
wait_log() { wait_for grep -qE "$1" "$log" || fail "no event matching '$1'"; }

level=$work/levels/city.tr4
mkdir -p "$work/levels"
echo level >"$level"

"$demo" "$log" &
prog_pid=$!
main=$(window_named '^Orvanel VCL Demo$')
wait_log '^create$'
sleep 0.3

# File > Open Source: the menu bar is the top 19 pixels, the first item just below it.
xdotool mousemove --window "$main" 18 9 click 1
sleep 0.4
xdotool mousemove --window "$main" 40 29 click 1
chooser=$(window_named '^Open Demo File$')
xdotool mousemove --window "$chooser" 200 300
sleep 0.3
xdotool key ctrl+a BackSpace
xdotool type --delay 20 "/$level"  # FLTK's chooser wants the leading slash doubled
xdotool key Return
wait_log "^open $level\$"

# The box has no owner: the main window's list still takes a click while it is up.
box=$(window_named '^Demo Box$')
sleep 0.3
xdotool mousemove --window "$main" 40 70 click 1  # the list's second line
wait_log '^pick 1 two$'
xdotool windowraise "$box"
xdotool mousemove --window "$box" 10 10
sleep 0.2
xdotool key Return
wait_log '^box closed$'

xdotool mousemove --window "$main" 40 56 click 1  # the first line
wait_log '^pick 0 one$'
sleep 1  # no input: the idle handler (Done true) does not run meanwhile

# Right-drags over the panel (client 180,8 of the form; the window's y adds the menu bar).
drag() {  # drag MODIFIER X0 Y0 DX DY
  xdotool mousemove --window "$main" "$2" "$3"
  sleep 0.1
  xdotool keydown "$1" mousedown 3
  for i in 1 2 3 4; do
    xdotool mousemove --window "$main" $(($2 + i * $4)) $(($3 + i * $5))
    sleep 0.05
  done
  xdotool mouseup 3 keyup "$1"
  sleep 0.2
}
drag ctrl 230 80 5 7
wait_log '^drag C 70 81$'
drag shift 250 100 -5 -3
wait_log '^drag S 50 61$'

xdotool mousemove --window "$main" 30 199 click 1
sleep 0.1
xdotool key ctrl+a
xdotool type --delay 20 "2.5"
sleep 0.2

# Escape does not close the form behind its back.
xdotool mousemove --window "$main" 300 220
xdotool key Escape
sleep 0.3
grep -qx close "$log" && fail "Escape closed the window"

# A larger window: the controls stay where they were, the form reports its new outer size.
xdotool windowsize "$main" 492 373
sleep 0.5

import -window root "$shot"
# Screen points: the window's client area starts at (100, 119) below the menu bar. Each channel
# within 8 (16-bit displays round).
p=$(pixel "$shot" 380 220); near "$p" 0 192 0 8 || fail "panel shows $p, not the green frame of a picked line"
p=$(pixel "$shot" 400 300); near "$p" 212 208 200 8 || fail "form background is $p"
p=$(pixel "$shot" 150 165); near "$p" 255 255 255 8 || fail "list box is $p"
p=$(pixel "$shot" 90 90); near "$p" 0 0 0 8 || fail "outside the window is $p"
p=$(pixel "$shot" 560 450); near "$p" 212 208 200 8 || fail "the window's new area is $p"

# File > Exit closes the window through OnClose; the program ends.
xdotool mousemove --window "$main" 18 9 click 1
sleep 0.4
xdotool mousemove --window "$main" 40 48 click 1
wait_log '^end$'
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end"
wait "$prog_pid" || fail "the program failed"
prog_pid=""

expected_format=22
[ "$depth" = 16 ] && expected_format=23
grep -qx "format $expected_format" "$log" || fail "desktop format is not $expected_format"
# The events in the order they came; drags are checked by their first and last steps.
order=$(grep -vE '^(drag|format|handle|idles|paint)' "$log" | tr '\n' ',')
want="create,open $level,pick 1 two,box closed,pick 0 one,up right,up right,exit,close,edit 2.5,size 500x400,end,"
[ "$order" = "$want" ] || fail "events: $order; wanted: $want"
# The chooser covered the window: uncovering it paints the form, inside the box's own loop.
sed -n '/^open /,/^box closed$/p' "$log" | grep -qx paint || fail "no paint while the message box was up"
grep -m1 -n . "$log" | grep -q create && sed -n '2,/^open /p' "$log" | grep -qx paint || fail "no paint when the window was shown"
# One idle pass per burst of events: between the pick and the end of the first drag (a quiet
# second, then a move, a key, a press, four moves, a release: about a dozen bursts), where a
# loop that did not wait would count thousands.
idle_at() { grep -A1 -x "$1" "$log" | sed -n 's/^idles //p' | head -n 1; }
before=$(idle_at 'pick 0 one')
after=$(idle_at 'up right')
[ -n "$before" ] && [ -n "$after" ] && [ $((after - before)) -le 30 ] ||
  fail "idle passes between the pick and the drag's end: $before to $after"
grep -qx 'drag C 55 60' "$log" || fail "no Ctrl drag from 55,60"
grep -qx 'drag S 65 70' "$log" || fail "no Shift drag from 65,70"
grep -qE '^drag (C|S) ' "$log" && ! grep -qE '^drag -' "$log" || fail "a drag lost its modifier"
echo "window test at depth $depth: 1 passed, 0 failed"
