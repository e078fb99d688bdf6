# Sourced by the scripts that need an X server of their own. start_xvfb DEPTH LOG starts an Xvfb
# at that depth, sets xvfb_pid and exports DISPLAY; it fails when the server does not come up.
# Xvfb picks a free display itself (-displayfd): a display chosen by looking at /tmp's lock files
# can still be taken, since X servers also listen on abstract sockets that a second /tmp (a
# chroot, another CI run) does not show, and the test would then drive somebody else's server.
start_xvfb() {
  local depth=$1 log=$2 number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x"$depth" -nolisten tcp 3>"$number" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  local n
  n=$(head -n 1 "$number")
  rm -f "$number"
  if [ -z "$n" ]; then
    echo "Xvfb did not start:" >&2
    tail -n 5 "$log" >&2
    return 1
  fi
  export DISPLAY=:$n
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb on :$n does not answer" >&2
  return 1
}

# use_display DEPTH LOG [shared]: the display a test runs on. With "shared", $DISPLAY when it is
# set; else (and always without "shared") an Xvfb of its own at DEPTH. Exits 77 (skipped) when
# an Xvfb is needed and not installed.
use_display() {
  if [ "${3:-}" = shared ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
  done
  start_xvfb "$1" "$2"
}
