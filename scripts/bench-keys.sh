#!/usr/bin/env bash
# Benchmark: the delay from a remote press to the keystroke's arrival at the
# started program, and the presses lost, at 10 and at 50 presses a second,
# each beside its floor (a minimal relay of the same presses, measured in the
# same run), for three paths: a "DU_Message" broadcast as a tuner plug-in
# posts it, a key typed on a remote through the HID remote plug-in, and a
# press through Debian's lircd and LircLink.
#   scripts/bench-keys.sh [presses per rate, default 200]
# KESTRUM_BENCH_PATHS=hid,lircd (say) measures only the paths named.
# lircd listens on 127.0.0.1:8765; where other programs may use that port,
# run the benchmark in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up && scripts/bench-keys.sh'
set -euo pipefail
# shellcheck source=demo-lircd-run.sh
. "$(dirname "$0")/demo-lircd-run.sh"
demo_build key_latency_bench key_relay_floor Kestrum LircLink hidremote_test_seam PhoneRemote host_test_plugins key_logger
lircd_start "$work" "$conf"
demo_run "$build/testplugins/key_latency_bench.exe" "${1:-200}" "$conf_win"
