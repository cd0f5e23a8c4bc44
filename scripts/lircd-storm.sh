#!/usr/bin/env bash
# A long run: while presses keep coming through Debian's lircd and LircLink
# into a program that Kestrum started, lircd is killed (SIGKILL) and started
# again; after each restart a press must reach the program. Reports the time
# from lircd's restart to the first press delivered.
#   scripts/lircd-storm.sh [restarts, default 100]
# Its last line:
#   storm: R restarts, K resumed, median X s, max Y s
# lircd listens on 127.0.0.1:8765; where other programs may use that port:
#   unshare -n bash -c 'ip link set lo up && scripts/lircd-storm.sh'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
"$root/scripts/install-deps.sh"
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
cmake --build "$build" -j "$(nproc)" --target lircd_storm Kestrum LircLink key_logger >/dev/null

# shellcheck source=../plugins/lirclink/lircd-session.sh
. "$root/plugins/lirclink/lircd-session.sh"
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
conf="$root/plugins/lirclink/kestrum-demo.lircd.conf"
# lircd is owned by the request loop, which kills and starts it when the
# Windows side asks.
lircd_serve_requests "$work" "$conf" &
server_pid=$!
for _ in $(seq 200); do
  [ -e "$work/up" ] || [ -e "$work/failed" ] && break
  sleep 0.1
done
[ -e "$work/up" ] || { echo "lircd did not start" >&2; exit 1; }
KESTRUM_LIRC_PRESSES="Z:${work//\//\\}\\presses" KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" \
  "$root/scripts/wine-exec.sh" "$build/testplugins/lircd_storm.exe" "${1:-100}" "Z:${conf//\//\\}"
