#!/usr/bin/env bash
# Benchmark: the delay from a remote press to the keystroke's arrival at the
# started program, and the presses lost, at 10 and at 50 presses a second,
# each beside its floor (a minimal relay of the same presses, measured in the
# same run), for three paths: a "DU_Message" broadcast as a tuner plug-in
# posts it, a key typed on a remote through the HID remote plug-in, and a
# press through Debian's lircd and LircLink.
#   scripts/bench-keys.sh [presses per rate, default 200]
# lircd listens on 127.0.0.1:8765; where other programs may use that port,
# run the benchmark in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up && scripts/bench-keys.sh'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
"$root/scripts/install-deps.sh"
# Configured as scripts/test.sh configures it, so the two share one tree.
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
cmake --build "$build" -j "$(nproc)" \
  --target key_latency_bench key_relay_floor Kestrum LircLink hidremote_test_seam host_test_plugins key_logger >/dev/null

# shellcheck source=../plugins/lirclink/lircd-session.sh
. "$root/plugins/lirclink/lircd-session.sh"
work=$(mktemp -d)
cleanup() {
  lircd_stop
  rm -rf "$work"
}
trap cleanup EXIT
conf="$root/plugins/lirclink/kestrum-demo.lircd.conf"
lircd_start "$work" "$conf"
conf_win="Z:${conf//\//\\}"

KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" \
  "$root/scripts/wine-exec.sh" "$build/testplugins/key_latency_bench.exe" "${1:-200}" "$conf_win"
