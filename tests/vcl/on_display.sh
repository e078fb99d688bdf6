#!/usr/bin/env bash
# on_display.sh <work dir> <program> [arguments]: runs a test program on $DISPLAY when it is set,
# else on an Xvfb of its own. Exit 77 (skipped) when it needs an Xvfb and there is none.
set -euo pipefail
work=$1
shift
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../support/xvfb.sh"
use_display 24 "$work/xvfb.log" shared || exit 1
"$@"
