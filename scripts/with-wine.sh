#!/usr/bin/env bash
# Runs a command inside a Wine session of the Windows build tree, e.g.
#   scripts/with-wine.sh ctest --test-dir build/win64 -R lirc --output-on-failure
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KESTRUM_WIN_BUILD:-$root/build/win64}")
# shellcheck source=wine-session.sh
. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$build"
"$@"
