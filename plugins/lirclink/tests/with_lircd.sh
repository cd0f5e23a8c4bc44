#!/usr/bin/env bash
# Runs a Windows test binary against Debian's lircd, the WinLIRC-protocol
# server: first the cases of WITH_FILTER with lircd listening on
# 127.0.0.1:8765, then those of WITHOUT_FILTER (none when it is empty) with
# no server.
#   with_lircd.sh WINE_EXEC TEST_EXE REMOTE_CONF [WITH_FILTER [WITHOUT_FILTER]]
# The filters are --gtest_filter patterns; by default LircLink's suites that
# need the server, then every other case of the binary, so that no case falls
# between the two. A run whose filter selects no case fails (the tests' main).
# The Windows test sends requests by dropping files into the folder named by
# KESTRUM_LIRC_PRESSES (see lircd_serve_requests in lircd-session.sh).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_exec=$1
test_exe=$2
conf=$3
with_filter=${4-LircLinkWithServer*.*}
without_filter=${5--LircLinkWithServer*.*}
# shellcheck source=../lircd-session.sh
. "$here/../lircd-session.sh"

work=$(mktemp -d)
cleanup() {
  lircd_serve_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

lircd_serve_start "$work" "$conf" || exit 1

status=0
KESTRUM_LIRC_PRESSES="Z:${work//\//\\}\\presses" "$wine_exec" "$test_exe" --gtest_filter="$with_filter" ||
  status=1
if [ "$status" -ne 0 ]; then
  echo "--- lircd log" >&2
  grep -v 'Trace' "$work/lircd.log" | tail -40 >&2
fi

lircd_serve_stop
for _ in $(seq 50); do
  lircd_port_taken || break
  sleep 0.1
done
if lircd_port_taken; then
  echo "127.0.0.1:$LIRCD_PORT still answers after lircd stopped" >&2
  exit 1
fi
if [ -n "$without_filter" ]; then
  "$wine_exec" "$test_exe" --gtest_filter="$without_filter" || status=1
fi
exit "$status"
