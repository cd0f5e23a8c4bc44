#!/usr/bin/env bash
# Runs the LircLink Windows tests against Debian's lircd, the WinLIRC-protocol
# server: first with lircd listening on 127.0.0.1:8765, then with no server.
#   with_lircd.sh WINE_EXEC TEST_EXE REMOTE_CONF
# The Windows test asks for button presses by dropping NNNN.req files (one
# "<code> <repeat> <button> <remote>" line each) into the folder named by
# KESTRUM_LIRC_PRESSES; a loop here sends each line with irsend SIMULATE, in
# order, and renames the file to NNNN.done.
set -uo pipefail
wine_exec=$1
test_exe=$2
conf=$3
port=8765

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if port_answers; then
  echo "127.0.0.1:$port is taken; the LircLink tests need it (is another lircd running?)" >&2
  exit 1
fi

work=$(mktemp -d)
lircd_pid=""
presser_pid=""

stop_lircd() {
  [ -n "$lircd_pid" ] || return 0
  kill "$lircd_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$lircd_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$lircd_pid" 2>/dev/null
  wait "$lircd_pid" 2>/dev/null
  lircd_pid=""
}

cleanup() {
  if [ -n "$presser_pid" ]; then
    kill "$presser_pid" 2>/dev/null
    wait "$presser_pid" 2>/dev/null
  fi
  stop_lircd
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# An empty options file keeps the system's lirc_options.conf (and its
# hardware driver) out; the "file" driver needs no device.
: >"$work/options.conf"
lircd --nodaemon --options-file="$work/options.conf" --driver=file \
  --listen="127.0.0.1:$port" --allow-simulate \
  --pidfile="$work/lircd.pid" --output="$work/lircd.socket" --logfile="$work/lircd.log" \
  "$conf" &
lircd_pid=$!
for _ in $(seq 100); do
  [ -S "$work/lircd.socket" ] && port_answers && break
  kill -0 "$lircd_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -S "$work/lircd.socket" ] || ! port_answers; then
  echo "lircd did not start:" >&2
  cat "$work/lircd.log" >&2
  exit 1
fi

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

presses_win="Z:${work//\//\\}\\presses"
status=0
KESTRUM_LIRC_PRESSES="$presses_win" "$wine_exec" "$test_exe" --gtest_filter='LircLinkWithServer.*' || status=1

stop_lircd
for _ in $(seq 50); do port_answers || break; sleep 0.1; done
if port_answers; then
  echo "127.0.0.1:$port still answers after lircd stopped" >&2
  exit 1
fi
"$wine_exec" "$test_exe" --gtest_filter='LircLinkWithoutServer.*' || status=1
if [ "$status" -ne 0 ]; then
  echo "--- lircd log" >&2
  grep -v 'Trace' "$work/lircd.log" | tail -40 >&2
fi
exit "$status"
