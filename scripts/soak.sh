#!/usr/bin/env bash
# A long run: presses through Debian's lircd and LircLink at 50 a second into
# a program that Kestrum started and that logs its keys. Counts the keys lost
# and duplicated, and samples Kestrum's handles, USER and GDI objects and
# memory every 10 000 presses.
#   scripts/soak.sh [presses, default 100000] [--drop-press=K]
# Its last line:
#   soak: N presses, L lost, D duplicated, handles A->B, user A->B, gdi A->B, memory A->B KiB
# It fails (exit 1) when a press was lost or duplicated or Kestrum died.
# --drop-press=K leaves press K unsent but counted: the run must fail.
# lircd listens on 127.0.0.1:8765; where other programs may use that port:
#   unshare -n bash -c 'ip link set lo up && scripts/soak.sh'
set -euo pipefail
# shellcheck source=demo-lircd-run.sh
. "$(dirname "$0")/demo-lircd-run.sh"
demo_build soak Kestrum LircLink key_logger
lircd_start "$work" "$conf"
demo_run "$build/testplugins/soak.exe" "${1:-100000}" "$conf_win" "${@:2}"
