#!/usr/bin/env bash
# Runs one Windows test binary under Wine; CTest calls it. Needs the session
# that scripts/with-wine.sh or scripts/test.sh sets up.
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "no Wine session: run through scripts/with-wine.sh or scripts/test.sh" >&2
  exit 2
fi
exec /usr/lib/wine/wine64 "$@"
