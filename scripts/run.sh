#!/usr/bin/env bash
# Builds Kestrum and runs it under Wine with a receiver that needs no
# hardware: the README's run command.
#   - installs what is missing, builds the x86-64 Windows tree (32-bit Wine
#     cannot start on every kernel; the i686 build is what ships);
#   - lays out a Kestrum folder in a Wine prefix from <build>/stage;
#   - starts Debian's lircd on 127.0.0.1:8765 with the demo remote
#     plugins/lirclink/kestrum-demo.lircd.conf, points HKLM\Software\Lirc
#     "conf" at it, and selects the WinLirc receiver;
#   - starts Kestrum.exe on your DISPLAY, or on a virtual one when there is
#     none, and prints how to press the demo remote's buttons with irsend.
# Everything it started is stopped when Kestrum ends or on Ctrl-C.
# Environment: KESTRUM_BUILD_DIR (default ./build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
conf=$root/plugins/lirclink/kestrum-demo.lircd.conf
to_windows() { local path=${1//\//\\}; echo "Z:$path"; }

"$root/scripts/install-deps.sh"
# The same configuration as the test command's tree, so the two share it.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)"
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
stop_all() {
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
# Start on the demo remote: WinLirc selected and Notepad as the one menu
# entry. The menu answers codes 35 (up), 33 (down), 34 (select) and 28
# (hide/show) until settings name other buttons; LircLink's code for a button
# is its place in the remote's list, and the demo remote has KEY_UP, KEY_DOWN,
# KEY_OK and KEY_MENU at those places. The driver's preferences name the same
# buttons (by the same numbers), so the settings keep them.
mkdir -p "$app/Drivers/WinLirc"
printf '[Current Driver]\r\nCurrent Driver=WinLirc\r\n' >"$app/Preferences.ini"
printf '[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n' \
  >"$app/Drivers/WinLirc/Preferences.ini"
printf '[Notepad]\r\nExeFileName=C:\\windows\\notepad.exe\r\nVisible=1\r\n' >"$app/Drivers/WinLirc/DuMenu.ini"
"$KESTRUM_WINE" reg add 'HKLM\Software\Lirc' /v conf /t REG_SZ /d "$(to_windows "$conf")" /f >/dev/null

cat <<EOT
Kestrum runs under Wine on display $DISPLAY (Wine prefix $WINEPREFIX).
lircd serves the demo remote "kestrum-demo" on 127.0.0.1:8765. Press a button:
  irsend --device=$run/lircd.socket SIMULATE "0000000000000001 00 KEY_MENU kestrum-demo"
Buttons: $(sed -n '/begin codes/,/end codes/p' "$conf" | awk '/KEY_/{printf "%s ", $1}')
KEY_MENU shows or hides the menu, KEY_UP/KEY_DOWN move, KEY_OK starts the entry.
A repeat count of 01 to 04 (the second field) is a held button and is ignored.
Close Kestrum (tray icon, "Exit") or press Ctrl-C here to stop everything.
EOT
[ -z "${KESTRUM_USE_DISPLAY:-}" ] && echo "The display is virtual; take a picture of it with: xwd -root -display $DISPLAY -out kestrum.xwd"
"$KESTRUM_WINE" "C:\\Kestrum\\Kestrum.exe"
