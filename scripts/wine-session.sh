# Sourced by the test and run commands: one Xvfb display and one Wine prefix
# per run, a persistent wineserver while it lasts, all stopped on every exit.
#   wine_session_prepare BUILD_DIR          (the prefix template, made once per tree)
#   wine_session_start BUILD_DIR [NAME]     (exports DISPLAY, WINEPREFIX, WINEDEBUG, ...)
#   wine_session_stop
# Sessions of different NAMEs (each in a shell of its own) run side by side:
# each has its own display and prefix, so their windows never share a focus.

export WINEARCH=win64
export WINELOADER=/usr/lib/wine/wine64
KESTRUM_WINE=/usr/lib/wine/wine64
export WINEDEBUG=-all
# No Mono/Gecko install prompts, and a crash ends the process instead of
# waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

_wine_xvfb_pid=""
_wine_states_pid=""
_wine_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

_wine_make_template() {
  local template=$1
  rm -rf "$template.tmp"
  mkdir -p "$template.tmp"
  WINEPREFIX="$template.tmp" "$KESTRUM_WINE" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$template.tmp" "$KESTRUM_WINE" reg add 'HKCU\Software\Wine\WineDbg' \
    /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  WINEPREFIX="$template.tmp" wineserver -w
  mv "$template.tmp" "$template"
}

wine_session_prepare() {
  local template="$1/wine-template"
  [ -d "$template" ] || _wine_make_template "$template"
}

wine_session_start() {
  local build=$1 name=${2:-}
  if [ -z "${KESTRUM_USE_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    # Let Xvfb pick a free display, so parallel runs never collide. The
    # size of a full-HD TV, the display the menu is made for.
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    _wine_xvfb_pid=$!
    local display
    read -r -t 30 display <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    export DISPLAY=":$display"
    # The display has no window manager; Wine waits 2 s at every hide of a
    # window for one to answer, unless someone keeps the windows' states.
    # Without the keeper the tests still pass, only slower.
    local states_log="$build/x-window-states${name:+-$name}.log"
    /usr/bin/python3 "$_wine_scripts/x-window-states.py" >"$fifo" 2>"$states_log" &
    _wine_states_pid=$!
    local ready=""
    read -r -t 30 ready <"$fifo"
    rm -f "$fifo"
    if [ "$ready" != ready ]; then
      echo "the window states keeper did not start (see $states_log): Wine will wait at every hide" >&2
      kill "$_wine_states_pid" >/dev/null 2>&1
      _wine_states_pid=""
    fi
  fi
  local template="$build/wine-template"
  wine_session_prepare "$build"
  export WINEPREFIX="$build/wineprefix${name:+-$name}"
  # A test that makes a folder immutable (chattr +i) undoes it as it ends;
  # one that was killed first leaves it behind, which rm cannot remove.
  rm -rf "$WINEPREFIX" 2>/dev/null || { chattr -R -i "$WINEPREFIX" 2>/dev/null; rm -rf "$WINEPREFIX"; }
  cp -a "$template" "$WINEPREFIX"
  # Wine finds a prefix's server by the folder's device and inode numbers. A
  # persistent server left behind by a prefix since deleted may hold the
  # numbers this fresh copy was given, and would take its processes (with
  # another display): end such a server before starting ours.
  wineserver -k >/dev/null 2>&1 && wineserver -w >/dev/null 2>&1
  wineserver -p
  # Let the prefix's first process settle before the tests time anything.
  "$KESTRUM_WINE" cmd /c exit >/dev/null 2>&1 || true
}

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$_wine_states_pid" ]; then
    kill "$_wine_states_pid" >/dev/null 2>&1 || true
    wait "$_wine_states_pid" 2>/dev/null || true
    _wine_states_pid=""
  fi
  if [ -n "$_wine_xvfb_pid" ]; then
    kill "$_wine_xvfb_pid" >/dev/null 2>&1 || true
    wait "$_wine_xvfb_pid" 2>/dev/null || true
    _wine_xvfb_pid=""
  fi
}
