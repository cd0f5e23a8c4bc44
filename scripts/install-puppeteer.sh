#!/usr/bin/env bash
# Installs puppeteer-core, which drives Debian's chromium in the phone
# remote's browser test, into a cached folder outside the source tree
# (never committed), and prints that folder. Does nothing when the pinned
# version is there already. Downloads no browser: the test runs the
# system's chromium.
set -euo pipefail
version=26.2.0
dir=${KESTRUM_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrum/node}
if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ] ||
   ! grep -q "\"version\": \"$version\"" "$dir/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --silent "puppeteer-core@$version" >&2
fi
echo "$dir"
