#!/usr/bin/env bash
# CTest's entry for the phone remote's browser test: makes sure puppeteer-core
# is installed (in a cached folder, never in the source tree), then runs the
# page test, which starts the Windows side under Wine.
#   with_browser.sh <Windows test binary> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "no Wine session: run through scripts/with-wine.sh or scripts/test.sh" >&2
  exit 2
fi
node_dir=$("$root/scripts/install-puppeteer.sh")
export NODE_PATH="$node_dir/node_modules"
exec node "$here/phone_page_test.js" /usr/lib/wine/wine64 "$@"
