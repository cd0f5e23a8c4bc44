#!/usr/bin/env bash
# Presses buttons of the demo remote that scripts/run.sh serves, one after
# the other, e.g.   scripts/press.sh KEY_MENU KEY_OK KEY_1
# BUTTON/hold holds the button for about a second: its frames with repeat
# counts 00 to 09, as a remote sends them while the button is down.
# Environment: KESTRUM_BUILD_DIR (default ./build), as for run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
socket=${KESTRUM_BUILD_DIR:-$root/build}/win64/run/lircd.socket
if [ ! -S "$socket" ]; then
  echo "no demo running (no $socket): start scripts/run.sh first" >&2
  exit 1
fi
[ $# -gt 0 ] || { echo "usage: $0 BUTTON..." >&2; exit 2; }
for button in "$@"; do
  if [ "${button%/hold}" != "$button" ]; then
    for repeat in 00 01 02 03 04 05 06 07 08 09; do
      irsend --device="$socket" SIMULATE "0000000000000001 $repeat ${button%/hold} kestrum-demo"
      sleep 0.11
    done
  else
    irsend --device="$socket" SIMULATE "0000000000000001 00 $button kestrum-demo"
  fi
  if [ $# -gt 1 ]; then sleep 0.5; fi
done
