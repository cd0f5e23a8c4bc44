#!/usr/bin/env bash
# Runs one Windows test binary under Wine; CTest calls it. Needs the session
# that scripts/with-wine.sh or scripts/test.sh sets up.
# The test's output goes to a file, shown when it ends: a process that the
# test makes Wine start (explorer.exe for the desktop, after an idle desktop
# has closed) inherits the test's output and outlives it, and on CTest's pipe
# it would keep the test "running" until its timeout.
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "no Wine session: run through scripts/with-wine.sh or scripts/test.sh" >&2
  exit 2
fi
log=$(mktemp)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; cat "$log"; rm -f "$log"' EXIT
trap 'exit 143' TERM INT
/usr/lib/wine/wine64 "$@" >"$log" 2>&1 </dev/null &
pid=$!
wait "$pid"
status=$?
pid=""
exit $status
