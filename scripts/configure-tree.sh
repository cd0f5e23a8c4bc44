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
# ccache, where a developer has it, keeps compiled objects across trees and
# clones; the test command works the same without it. KESTRUM_CCACHE=0 turns
# it off (a measurement of a build from nothing).
launcher=()
# Its base_dir setting is turned off: it hands the compiler relative source
# paths, which -fmacro-prefix-map cannot map, and __FILE__ would change.
if [ "${KESTRUM_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null 2>&1; then
  launcher=("-DCMAKE_C_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=;ccache"
            "-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=;ccache")
else
  launcher=(-UCMAKE_C_COMPILER_LAUNCHER -UCMAKE_CXX_COMPILER_LAUNCHER)
fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
