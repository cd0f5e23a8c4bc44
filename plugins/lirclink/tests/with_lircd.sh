#!/usr/bin/env bash
# Runs a Windows test binary against Debian's lircd, the WinLIRC-protocol
# server: first the cases of WITH_FILTER with lircd listening on
# 127.0.0.1:8765, then those of WITHOUT_FILTER (none when it is empty) with
# no server.
#   with_lircd.sh WINE_EXEC TEST_EXE REMOTE_CONF [WITH_FILTER [WITHOUT_FILTER]]
# The filters are --gtest_filter patterns; by default LircLink's own suites.
# The Windows test asks for button presses by dropping *.req files (one
# "<code> <repeat> <button> <remote>" line each) into the folder named by
# KESTRUM_LIRC_PRESSES; a loop here sends each line with irsend SIMULATE, in
# order, and renames the file to *.done.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_exec=$1
test_exe=$2
conf=$3
with_filter=${4-LircLinkWithServer.*}
without_filter=${5-LircLinkWithoutServer.*}
# shellcheck source=../lircd-session.sh
. "$here/../lircd-session.sh"

work=$(mktemp -d)
presser_pid=""
cleanup() {
  if [ -n "$presser_pid" ]; then
    kill "$presser_pid" 2>/dev/null
    wait "$presser_pid" 2>/dev/null
  fi
  lircd_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

lircd_start "$work" "$conf" || exit 1

mkdir "$work/presses"
press_requests() {
  while :; do
    for request in "$work"/presses/*.req; do
      [ -e "$request" ] || continue
      while IFS= read -r line || [ -n "$line" ]; do
        irsend --device="$work/lircd.socket" SIMULATE "$line" >/dev/null ||
          echo "irsend SIMULATE failed for: $line" >&2
      done <"$request"
      mv "$request" "${request%.req}.done"
    done
    sleep 0.05
  done
}
press_requests &
presser_pid=$!

status=0
KESTRUM_LIRC_PRESSES="Z:${work//\//\\}\\presses" "$wine_exec" "$test_exe" --gtest_filter="$with_filter" ||
  status=1
if [ "$status" -ne 0 ]; then
  echo "--- lircd log" >&2
  grep -v 'Trace' "$work/lircd.log" | tail -40 >&2
fi

lircd_stop || exit 1
if [ -n "$without_filter" ]; then
  "$wine_exec" "$test_exe" --gtest_filter="$without_filter" || status=1
fi
exit "$status"
