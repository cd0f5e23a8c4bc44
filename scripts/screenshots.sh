#!/usr/bin/env bash
# Pictures of the running program for the README: builds the x86-64 tree,
# runs Kestrum under Wine on a virtual display, and writes PNG files of the
# on-screen menu, of each settings page and of each step of the first-start
# guide into docs/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
out=$root/docs/screenshots
"$root/scripts/install-deps.sh"
# Configured as scripts/test.sh configures it, so the two share one tree.
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
cmake --build "$build" -j "$(nproc)" --target screenshots Kestrum language_files host_test_plugins key_logger \
  hidremote_test_seam >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" \
  "$root/scripts/wine-exec.sh" "$build/testplugins/screenshots.exe" "Z:${shots//\//\\}"
mkdir -p "$out"
python3 "$root/scripts/bmp-to-png.py" "$shots" "$out"
ls "$out"
