#!/usr/bin/env bash
# Builds Kestrum and runs it under Wine with a receiver that needs no
# hardware: the README's run command, and a one-minute demo.
#   - installs what is missing, builds the x86-64 Windows tree (32-bit Wine
#     cannot start on every kernel; the i686 build is what ships);
#   - lays out a Kestrum folder in a Wine prefix from <build>/stage;
#   - starts Debian's lircd on 127.0.0.1:8765 with the demo remote
#     plugins/lirclink/kestrum-demo.lircd.conf, points HKLM\Software\Lirc
#     "conf" at it, and selects the WinLirc receiver;
#   - stores the demo remote's menu buttons (KEY_UP, KEY_DOWN, KEY_OK,
#     KEY_MENU, KEY_INFO to show a program's keys, KEY_EPG back to the
#     menu) in the receiver's preferences, and writes a menu of Notepad and
#     WordPad whose hot keys type what the remote's digit keys say, with the
#     volume keys for all programs;
#   - starts Kestrum.exe on your DISPLAY, or on a virtual one when there is
#     none, and prints which buttons to press in which order
#     (scripts/press.sh presses them). With --show it presses them itself.
# Everything it started is stopped when Kestrum ends or on Ctrl-C.
# Environment: KESTRUM_BUILD_DIR (default ./build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
conf=$root/plugins/lirclink/kestrum-demo.lircd.conf
show=""
[ "${1:-}" = "--show" ] && show=1
to_windows() { local path=${1//\//\\}; echo "Z:$path"; }

"$root/scripts/install-deps.sh"
# The same configuration as the test command's tree, so the two share it.
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
cmake --build "$build" -j "$(nproc)" --target shipped
if [ ! -f "$build/stage/Kestrum.exe" ]; then
  echo "no $build/stage/Kestrum.exe: the build made no program" >&2
  exit 1
fi

run=$build/run
mkdir -p "$run"
# shellcheck source=../plugins/lirclink/lircd-session.sh
. "$root/plugins/lirclink/lircd-session.sh"
# shellcheck source=wine-session.sh
. "$root/scripts/wine-session.sh"
tour_pid=""
stop_all() {
  [ -n "$tour_pid" ] && kill "$tour_pid" 2>/dev/null
  lircd_stop || true
  wine_session_stop
}
trap stop_all EXIT
trap 'exit 130' INT TERM

lircd_start "$run" "$conf"
# A display of your own if you have one; a virtual one otherwise.
[ -n "${DISPLAY:-}" ] && export KESTRUM_USE_DISPLAY=1
wine_session_start "$run"

app=$WINEPREFIX/drive_c/Kestrum
mkdir -p "$app"
cp -a "$build/stage/." "$app/"

# LircLink numbers a remote's buttons from 0 in the order of its description
# file; the configuration files name buttons by that number.
button() {
  local index
  index=$(sed -n '/begin codes/,/end codes/p' "$conf" | awk -v b="$1" '$1 ~ /^KEY_/ { if ($1 == b) { print n; exit } n++ }')
  [ -n "$index" ] || { echo "the demo remote has no button $1" >&2; exit 1; }
  echo "$index"
}
# The hot keys of both menu entries: a button=virtual-key-codes line each.
hot_keys() {
  local digit
  for digit in 1 2 3 4 5 6 7 8 9 0; do
    printf '%s=%s\r\n' "$(button "KEY_$digit")" $((48 + digit))  # '0'..'9'
  done
  printf '%s=13\r\n' "$(button KEY_OK)"        # Enter
  printf '%s=8\r\n' "$(button KEY_BACK)"       # Backspace
  printf '%sL=17,90\r\n' "$(button KEY_BACK)"    # held: Ctrl+Z, undo
  printf '%s=37\r\n' "$(button KEY_LEFT)"
  printf '%s=39\r\n' "$(button KEY_RIGHT)"
  printf '%s=38\r\n' "$(button KEY_UP)"
  printf '%s=40\r\n' "$(button KEY_DOWN)"
  printf '%s=18,115\r\n' "$(button KEY_EXIT)"  # Alt+F4
}

driver=$app/Drivers/WinLirc
mkdir -p "$driver"
printf '[Current Driver]\r\nCurrent Driver=WinLirc\r\n' >"$app/Preferences.ini"
printf '[MenuControlButtons]\r\nUp=%s\r\nDown=%s\r\nSelected=%s\r\nHideShow=%s\r\nKeyHelp=%s\r\nBackToMenu=%s\r\n' \
  "$(button KEY_UP)" "$(button KEY_DOWN)" "$(button KEY_OK)" "$(button KEY_MENU)" "$(button KEY_INFO)" "$(button KEY_EPG)" \
  >"$driver/Preferences.ini"
{
  # The keys for all programs: the volume, in front of any program.
  printf '[*]\r\nVisible=0\r\n%s=175\r\n%s=174\r\n%s=173\r\n' \
    "$(button KEY_VOLUMEUP)" "$(button KEY_VOLUMEDOWN)" "$(button KEY_MUTE)"
  printf '[Notepad]\r\nExeFileName=C:\\windows\\notepad.exe\r\nVisible=1\r\n'
  hot_keys
  printf '[WordPad]\r\nExeFileName=C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe\r\nVisible=1\r\n'
  hot_keys
} >"$driver/DuMenu.ini"
"$KESTRUM_WINE" reg add 'HKLM\Software\Lirc' /v conf /t REG_SZ /d "$(to_windows "$conf")" /f >/dev/null

# The demo, one step a line: button, then what it does.
steps=(
  "KEY_MENU|shows the menu: Notepad and WordPad"
  "KEY_DOWN|moves the highlight to WordPad"
  "KEY_UP|moves it back to Notepad"
  "KEY_OK|starts Notepad; from now on the buttons are Notepad's hot keys"
  "KEY_1|types 1"
  "KEY_2|types 2"
  "KEY_3|types 3"
  "KEY_OK|is Enter"
  "KEY_4|types 4"
  "KEY_INFO|lists which buttons send which keys to Notepad, until KEY_INFO again or 5 seconds"
  "KEY_VOLUMEUP|raises the volume: Notepad has no key for it, All programs has"
  "KEY_EPG|is Back to the menu: the menu over Notepad, which keeps running"
  "KEY_OK|selects Notepad again: its window comes back, no second copy starts"
  "KEY_BACK|is Backspace"
  "KEY_BACK/hold|held for a second is its long press: Ctrl+Z, undo"
  "KEY_EXIT|is Alt+F4: Notepad asks whether to save; KEY_RIGHT moves to \"No\", KEY_OK answers"
)
press_line="scripts/press.sh BUTTON...   (or: irsend --device=$run/lircd.socket SIMULATE \"0000000000000001 00 BUTTON kestrum-demo\")"
cat <<EOT
Kestrum runs under Wine on display $DISPLAY (Wine prefix $WINEPREFIX).
lircd serves the demo remote "kestrum-demo" on 127.0.0.1:8765. Press its buttons with
  $press_line
Try this, in order:
EOT
for step in "${steps[@]}"; do printf '  %-9s %s\n' "${step%%|*}" "${step#*|}"; done
cat <<EOT
When Notepad has ended, the next button brings the menu back.
The menu and its hot keys: $driver/DuMenu.ini
The buttons that steer the menu: $driver/Preferences.ini
All buttons: $(sed -n '/begin codes/,/end codes/p' "$conf" | awk '/KEY_/{printf "%s ", $1}')
A repeat count above 00 (the second field) is the button still held: hold one with BUTTON/hold.
Close Kestrum (tray icon, "Exit") or press Ctrl-C here to stop everything.
EOT
[ -z "${KESTRUM_USE_DISPLAY:-}" ] && echo "The display is virtual; take a picture of it with: xwd -root -display $DISPLAY -out kestrum.xwd"

if [ -n "$show" ]; then
  # The tour: the steps above, pressed here, slowly enough to watch. It
  # stops before Notepad's question, so the text stays on screen.
  (
    sleep 6
    for step in "${steps[@]:0:${#steps[@]}-1}"; do
      echo "demo: ${step%%|*} ${step#*|}"
      "$root/scripts/press.sh" "${step%%|*}" || break
      # A program that has just started needs a moment to take the keys.
      case $step in *"starts Notepad"*) sleep 6 ;; *) sleep 2 ;; esac
    done
    echo "demo: done; press buttons yourself now"
  ) &
  tour_pid=$!
fi
# In the background, so that Ctrl-C or a TERM runs the traps at once and
# stops Kestrum with everything else.
"$KESTRUM_WINE" "C:\\Kestrum\\Kestrum.exe" &
wait $!
