# Sourced by the window tests after they set $out (their output folder): checks the X tools
# (exit 77, skipped, without them), finds a display, and gives the helpers that drive and look
# at the windows. The display is an Xvfb of its own at depth $xsession_depth (24 when unset),
# or $DISPLAY when it is set and the test sets xsession_shared=1. The cleanup kills $prog_pid,
# which the test sets when it starts the program; fail shows $program_log
# ($out/program.log when unset).
for tool in xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
use_display "${xsession_depth:-24}" "$out/xvfb.log" ${xsession_shared:+shared} || exit 1
program_log=${program_log:-$out/program.log}

fail() {
  echo "window test: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  echo "--- $program_log:" >&2
  cat "$program_log" >&2 || true
  exit 1
}
# Polls a command for up to 20 s.
wait_for() {
  for _ in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(visible "$1")" ]; }
# window_named PATTERN: waits for a visible window of that name and gives its id.
window_named() {
  wait_for has_window "$1" || fail "no window '$1'"
  visible "$1"
}
# Visible top-level windows without a name other than those given: an owner-less message box.
unnamed_new() {
  for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    case " $* " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
  done
  return 1
}
# The visible unnamed window of a size: a form's view panel (a child window of its own).
panel_of_size() {
  for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then echo "$w"; return 0; fi
  done
  return 1
}
# pixel FILE X Y: "R G B" of a screenshot's pixel.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
# near "R G B" R G B [TOLERANCE]: each channel within TOLERANCE (16 when not given).
near() {
  local got=($1) want=("$2" "$3" "$4") tolerance=${5:-16}
  for i in 0 1 2; do
    local d=$((got[i] - want[i]))
    [ ${d#-} -le "$tolerance" ] || return 1
  done
}
# open_level MAIN FILE: File > Open Source in the viewer's window MAIN, the file typed into the
# chooser, Enter.
open_level() {
  xdotool mousemove --window "$1" 20 10 click 1
  sleep 0.3
  xdotool mousemove --window "$1" 50 37 click 1
  local dialog
  dialog=$(window_named '^Abrir Archivo de Tomb Raider 4$')
  xdotool windowfocus "$dialog"
  xdotool mousemove --window "$dialog" 200 150
  sleep 0.2
  xdotool key ctrl+a BackSpace
  xdotool type --delay 15 "/$2"  # the chooser swallows one leading slash
  xdotool key Return
}
# press_ok BOX: raises a message box over the main window and clicks its OK.
press_ok() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool windowraise "$1"
  xdotool mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT - 24)) click 1
}
# close_new_box WINDOW...: waits for an owner-less box (an unnamed window not among those
# given), clicks its OK and waits until it is gone.
close_new_box() {
  wait_for unnamed_new "$@" || fail "no message box"
  local box
  box=$(unnamed_new "$@")
  press_ok "$box"
  gone() { ! xdotool search --onlyvisible --name '^$' 2>/dev/null | grep -qx "$box"; }
  wait_for gone || fail "the message box did not close"
}
