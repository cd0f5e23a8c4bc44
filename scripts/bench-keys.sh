#!/usr/bin/env bash
# Benchmark: the delay from a remote press to the keystroke's arrival at the
# started program, and the presses lost, at 10 and at 50 presses a second.
#   scripts/bench-keys.sh [presses per rate, default 200]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target key_latency_bench Kestrum host_test_plugins key_logger >/dev/null
KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" \
  "$root/scripts/wine-exec.sh" "$build/testplugins/key_latency_bench.exe" "${1:-200}"
