# Sourced by LircLink's Wine tests and by scripts/run.sh: Debian's lircd as a
# plain foreground process speaking the WinLIRC protocol on 127.0.0.1:8765,
# with no receiver hardware.
#   lircd_port_taken              true when something answers on the port
#   lircd_start FOLDER CONF       starts lircd, files in FOLDER; socket at
#                                 FOLDER/lircd.socket (for irsend --device)
#   lircd_stop                    stops it (safe to call twice)
#   lircd_serve_requests FOLDER CONF
#                                 starts lircd and serves a Windows program's
#                                 requests until killed (TERM); see below
#   lircd_serve_start FOLDER CONF the same in the background, once lircd
#                                 listens; false when it could not start
#   lircd_serve_stop              ends it and its lircd (safe to call twice)

LIRCD_PORT=8765
_lircd_pid=""

lircd_port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$LIRCD_PORT") 2>/dev/null; }

lircd_start() {
  local folder conf
  folder=$(realpath "$1")
  conf=$(realpath "$2")
  if lircd_port_taken; then
    echo "127.0.0.1:$LIRCD_PORT is taken (is another lircd or WinLIRC server running?)" >&2
    return 1
  fi
  # Nothing listens: a socket or pid file here is left by a lircd that was
  # killed, and would stop this one.
  rm -f "$folder/lircd.socket" "$folder/lircd.pid"
  # An empty options file keeps the system's lirc_options.conf, and its
  # hardware driver, out; the "file" driver needs no device, but leaves a
  # file in the working folder, so lircd runs in its own. --nodaemon keeps
  # lircd our child (exec keeps its pid), so it can be stopped by that pid.
  : >"$folder/lircd-options.conf"
  (cd "$folder" && exec lircd --nodaemon --options-file="$folder/lircd-options.conf" --driver=file \
    --listen="127.0.0.1:$LIRCD_PORT" --allow-simulate \
    --pidfile="$folder/lircd.pid" --output="$folder/lircd.socket" --logfile="$folder/lircd.log" \
    "$conf") &
  _lircd_pid=$!
  local _
  for _ in $(seq 100); do
    [ -S "$folder/lircd.socket" ] && lircd_port_taken && return 0
    kill -0 "$_lircd_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "lircd did not start; its log:" >&2
  cat "$folder/lircd.log" >&2 2>/dev/null
  lircd_stop
  return 1
}

lircd_stop() {
  [ -n "$_lircd_pid" ] || return 0
  # A lircd that has already ended makes kill and wait fail; callers under
  # set -e must not take that for a failed stop.
  kill "$_lircd_pid" 2>/dev/null || true
  local _
  for _ in $(seq 50); do
    kill -0 "$_lircd_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$_lircd_pid" 2>/dev/null || true
  wait "$_lircd_pid" 2>/dev/null || true
  _lircd_pid=""
  for _ in $(seq 50); do
    lircd_port_taken || return 0
    sleep 0.1
  done
  echo "127.0.0.1:$LIRCD_PORT still answers after lircd stopped" >&2
  return 1
}

# Ends lircd as a crash would: SIGKILL, no goodbye to its clients; the next
# lircd_start clears what it leaves behind.
lircd_kill() {
  [ -n "$_lircd_pid" ] || return 0
  kill -9 "$_lircd_pid" 2>/dev/null || true
  wait "$_lircd_pid" 2>/dev/null || true
  _lircd_pid=""
  local _
  for _ in $(seq 50); do
    lircd_port_taken || return 0
    sleep 0.1
  done
  return 1
}

# Requests a Windows program drops into FOLDER/presses (the folder it knows
# as KESTRUM_LIRC_PRESSES), handled one at a time in the order of their
# names, each renamed to *.done once done:
#   *.req  "<code> <repeat> <button> <remote>" lines, each sent with
#          irsend SIMULATE, and "sleep <seconds>" lines that pace them;
#   *.ctl  one word: "stop" or "start" lircd, "kill" it with SIGKILL (as a
#          crash would end it), or "hup" (lircd rereads its configuration).
# Run in the background; FOLDER/up appears once lircd listens, FOLDER/failed
# if it could not start. TERM stops lircd and the loop.
_lircd_handle_request() {
  local folder=$1 conf=$2 request=$3 line
  case "$request" in
    *.req)
      while IFS= read -r line || [ -n "$line" ]; do
        case "$line" in
          "sleep "*) sleep "${line#sleep }" ;;
          *)
            irsend --device="$folder/lircd.socket" SIMULATE "$line" >/dev/null ||
              echo "irsend SIMULATE failed for: $line" >&2
            ;;
        esac
      done <"$request"
      ;;
    *.ctl)
      case "$(cat "$request")" in
        stop) lircd_stop ;;
        kill) lircd_kill ;;
        start) lircd_port_taken || lircd_start "$folder" "$conf" ;;
        hup) [ -n "$_lircd_pid" ] && kill -HUP "$_lircd_pid" ;;
        *) echo "unknown control request: $(cat "$request")" >&2 ;;
      esac
      ;;
    *) return ;;
  esac
  mv "$request" "${request%.*}.done"
}

lircd_serve_requests() {
  local folder=$1 conf=$2 request
  mkdir -p "$folder/presses"
  trap 'lircd_stop; exit 0' TERM
  lircd_start "$folder" "$conf" || { : >"$folder/failed"; exit 1; }
  : >"$folder/up"
  while :; do
    for request in "$folder"/presses/*; do
      [ -e "$request" ] && _lircd_handle_request "$folder" "$conf" "$request"
    done
    sleep 0.05
  done
}

_lircd_server_pid=""

lircd_serve_start() {
  local folder=$1 conf=$2 _
  lircd_serve_requests "$folder" "$conf" &
  _lircd_server_pid=$!
  for _ in $(seq 200); do
    [ -e "$folder/up" ] || [ -e "$folder/failed" ] && break
    sleep 0.1
  done
  [ -e "$folder/up" ]
}

lircd_serve_stop() {
  [ -n "$_lircd_server_pid" ] || return 0
  kill "$_lircd_server_pid" 2>/dev/null || true
  wait "$_lircd_server_pid" 2>/dev/null || true
  _lircd_server_pid=""
}
