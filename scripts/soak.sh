#!/usr/bin/env bash
# A long run: presses through Debian's lircd and LircLink at 50 a second into
# a program that Kestrum started and that logs its keys. Counts the keys lost
# and duplicated, and samples Kestrum's handles, USER and GDI objects and
# memory every 10 000 presses.
#   scripts/soak.sh [presses, default 100000]
# Its last line:
#   soak: N presses, L lost, D duplicated, handles A->B, user A->B, gdi A->B, memory A->B KiB
# lircd listens on 127.0.0.1:8765; where other programs may use that port:
#   unshare -n bash -c 'ip link set lo up && scripts/soak.sh'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
"$root/scripts/install-deps.sh"
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
cmake --build "$build" -j "$(nproc)" --target soak Kestrum LircLink key_logger >/dev/null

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
KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" \
  "$root/scripts/wine-exec.sh" "$build/testplugins/soak.exe" "${1:-100000}" "Z:${conf//\//\\}"
