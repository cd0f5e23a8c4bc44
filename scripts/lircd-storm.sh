#!/usr/bin/env bash
# A long run: while presses keep coming through Debian's lircd and LircLink
# into a program that Kestrum started, lircd is killed (SIGKILL) and started
# again; after each restart a press must reach the program. Reports the time
# from the kill to the first press delivered after it.
#   scripts/lircd-storm.sh [restarts, default 100]
# Its last line:
#   storm: R restarts, K resumed, median X s, max Y s
# lircd listens on 127.0.0.1:8765; where other programs may use that port:
#   unshare -n bash -c 'ip link set lo up && scripts/lircd-storm.sh'
set -euo pipefail
# shellcheck source=demo-lircd-run.sh
. "$(dirname "$0")/demo-lircd-run.sh"
demo_build lircd_storm Kestrum LircLink key_logger
# lircd belongs to the request loop, which kills and starts it when the
# Windows side asks.
lircd_serve_start "$work" "$conf" || { echo "lircd did not start" >&2; exit 1; }
KESTRUM_LIRC_PRESSES="Z:${work//\//\\}\\presses" demo_run "$build/testplugins/lircd_storm.exe" "${1:-100}" "$conf_win"
