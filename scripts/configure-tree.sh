#!/usr/bin/env bash
# Configures a build tree with Ninja; a tree that another generator made is
# configured afresh (CMake refuses to switch generators in place).
#   configure-tree.sh BUILD_DIR [cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
