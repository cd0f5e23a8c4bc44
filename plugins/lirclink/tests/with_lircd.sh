#!/usr/bin/env bash
# Runs a Windows test binary against Debian's lircd, the WinLIRC-protocol
# server: first the cases of WITH_FILTER with lircd listening on
# 127.0.0.1:8765, then those of WITHOUT_FILTER (none when it is empty) with
# no server.
#   with_lircd.sh WINE_EXEC TEST_EXE REMOTE_CONF [WITH_FILTER [WITHOUT_FILTER]]
# The filters are --gtest_filter patterns; by default LircLink's own suites.
# The Windows test sends requests by dropping files into the folder named by
# KESTRUM_LIRC_PRESSES; a loop here handles them one at a time in the order
# of their names and renames each to *.done:
#   *.req  "<code> <repeat> <button> <remote>" lines, each sent with
#          irsend SIMULATE;
#   *.ctl  one word: "stop" or "start" lircd, or "hup" (lircd rereads its
#          configuration, as after `kill -HUP`).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_exec=$1
test_exe=$2
conf=$3
with_filter=${4-LircLinkWithServer*.*}
without_filter=${5-LircLinkWithoutServer.*}
# shellcheck source=../lircd-session.sh
. "$here/../lircd-session.sh"

work=$(mktemp -d)
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
cleanup() {
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir "$work/presses"
handle() {
  local request=$1 line
  case "$request" in
    *.req)
      while IFS= read -r line || [ -n "$line" ]; do
        irsend --device="$work/lircd.socket" SIMULATE "$line" >/dev/null ||
          echo "irsend SIMULATE failed for: $line" >&2
      done <"$request"
      ;;
    *.ctl)
      case "$(cat "$request")" in
        stop) lircd_stop ;;
        start) lircd_port_taken || lircd_start "$work" "$conf" ;;
        hup) [ -n "$_lircd_pid" ] && kill -HUP "$_lircd_pid" ;;
        *) echo "unknown control request: $(cat "$request")" >&2 ;;
      esac
      ;;
    *) return ;;
  esac
  mv "$request" "${request%.*}.done"
}
# Owns lircd, so that it can stop and start it on request; stops it at the
# end.
serve() {
  trap 'lircd_stop; exit 0' TERM
  lircd_start "$work" "$conf" || { : >"$work/failed"; exit 1; }
  : >"$work/up"
  while :; do
    for request in "$work"/presses/*; do
      [ -e "$request" ] && handle "$request"
    done
    sleep 0.05
  done
}
serve &
server_pid=$!
for _ in $(seq 200); do
  [ -e "$work/up" ] || [ -e "$work/failed" ] && break
  sleep 0.1
done
[ -e "$work/up" ] || exit 1

status=0
KESTRUM_LIRC_PRESSES="Z:${work//\//\\}\\presses" "$wine_exec" "$test_exe" --gtest_filter="$with_filter" ||
  status=1
if [ "$status" -ne 0 ]; then
  echo "--- lircd log" >&2
  grep -v 'Trace' "$work/lircd.log" | tail -40 >&2
fi

stop_server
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
