# Sourced by the earlier builds' window tests after they set $out: checks the X
# tools (exit 77, skipped, without them), starts an Xvfb of its own, and gives the helpers that
# drive and look at the windows. The cleanup kills $prog_pid, which the test sets when it starts the program.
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
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb 24 "$out/xvfb.log" || exit 1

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
