#!/usr/bin/env bash
# The x86-64 twin of the installer under wine64, in a fresh Wine prefix:
#   1. a silent install lays down every stage file, Install_Dir, the
#      shortcuts and the uninstall entry;
#   2. Kestrum started from the installed folder shows its tray icon and
#      loads the card library from the folder that Install_Dir names;
#   3. changed as a user would (an entry added and edited, a colour, the
#      language, the receiver), it writes every file under the user's
#      %APPDATA%\Kestrum\ and nothing in the program folder;
#   4. a silent update while Kestrum runs closes it, replaces the program
#      files and touches no settings;
#   5. with Install_Dir naming another folder, the card library is loaded
#      from there: the plug-in reads the value the installer writes;
#   6. a silent uninstall removes everything but the kept settings (the
#      user's, and those an earlier version left beside the program);
#   7. one given /REMOVESETTINGS leaves nothing of the installation and
#      removes the user's settings.
# CTest runs it inside the test command's Wine session (DISPLAY, WINEDEBUG).
#   installer_wine_test.sh SETUP STAGE PROBE WINE_TEMPLATE WORK_DIR
set -uo pipefail
setup=$1 stage=$2 probe=$3 template=$4 work=$5
wine=/usr/lib/wine/wine64

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" >/dev/null 2>&1 || fail "$what"; }

if [ ! -d "$template" ]; then echo "no Wine prefix template $template (run inside the test command's session)"; exit 1; fi
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
cp -a "$template" "$WINEPREFIX"
# No desktop menu entries in the user's home for the shortcuts we make.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"
kestrum_pid=""
cleanup() {
  [ -n "$kestrum_pid" ] && kill "$kestrum_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}
trap cleanup EXIT
# One wineserver for the whole test, and its wineboot done before anything
# is installed: wineboot runs the Startup folder's shortcuts (our Kestrum.lnk
# among them) when a server starts.
# A server left by a deleted prefix with this copy's inode is not ours.
wineserver -k >/dev/null 2>&1 && wineserver -w >/dev/null 2>&1
wineserver -p
"$wine" cmd /c exit >/dev/null 2>&1
in_prefix() {  # true while a process of this prefix matches the pattern
  local pid
  for pid in $(pgrep -f "$1"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
for ((i = 0; i < 300; i++)); do in_prefix 'wineboot' || break; sleep 0.1; done

to_windows() { local path=${1//\//\\}; echo "Z:$path"; }
# The prefix's desktop process starts with the first window anyone makes, and
# under load it can take longer than Wine waits for it: the process that
# asked then never gets a display driver. Bring it up before Kestrum needs it.
desktop_up=""
for ((i = 0; i < 60; i++)); do
  "$wine" "$(to_windows "$probe")" desktop >/dev/null 2>&1 && { desktop_up=1; break; }
  sleep 1
done
[ -n "$desktop_up" ] || { echo "the prefix's desktop did not start"; exit 1; }
win_setup=$(to_windows "$setup")
install_win='C:\Program Files\Kestrum'
install=$WINEPREFIX/drive_c/Program\ Files/Kestrum
programs=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrum'

appdata=$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
user_root=$("$wine" winepath -u "$appdata\\Kestrum" 2>/dev/null | tr -d '\r')
user_root=${user_root%/}
[ -n "$appdata" ] && [ -n "$user_root" ] || { echo "no %APPDATA% in the prefix"; exit 1; }
# Every file of a folder with a checksum, for comparing before and after.
listing() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

reg_value() { "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
startup_link() { find "$programs" -ipath '*/startup/kestrum.lnk' 2>/dev/null | grep -q .; }
# Kestrum from the installed folder, with C:\ as its current folder, as the
# Start menu starts it: the card library must come from the folder that
# Install_Dir names, never from the current one.
start_kestrum() {
  (cd "$WINEPREFIX/drive_c" && exec "$wine" "$install_win\\Kestrum.exe") >/dev/null 2>&1 &
  kestrum_pid=$!
}
# The uninstaller runs a copy of itself from the temporary folder and ends at
# once; the copy deletes uninstall.exe last but for the folders.
wait_uninstaller() {  # seconds
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    [ -e "$install/uninstall.exe" ] || return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {  # pid seconds
  local i
  for ((i = 0; i < $2 * 10; i++)); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
same_as_stage() {  # every stage file installed, byte for byte
  local file status=0
  while IFS= read -r -d '' file; do
    cmp -s "$stage/$file" "$install/$file" || { echo "  differs or missing: $file"; status=1; }
  done < <(cd "$stage" && find . -type f -print0)
  return $status
}

echo "== silent install"
check "the installer ran" "$wine" "$win_setup" /S
check "the stage folder is installed" same_as_stage
check "uninstall.exe" test -f "$install/uninstall.exe"
[ "$(reg_value 'HKLM\Software\Kestrum' Install_Dir)" = "$install_win" ] || fail "Install_Dir"
[ "$(reg_value "$uninstall_key" DisplayName)" = "Kestrum" ] || fail "uninstall entry: DisplayName"
[ -n "$(reg_value "$uninstall_key" DisplayVersion)" ] || fail "uninstall entry: DisplayVersion"
[ -n "$(reg_value "$uninstall_key" Publisher)" ] || fail "uninstall entry: Publisher"
[ -n "$(reg_value "$uninstall_key" EstimatedSize)" ] || fail "uninstall entry: EstimatedSize"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$install_win" ] || fail "uninstall entry: InstallLocation"
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$install_win\\uninstall.exe\"" ] || fail "uninstall entry: UninstallString"
check "Start-menu shortcut" test -f "$programs/Kestrum.lnk"
check "Startup shortcut" startup_link
# As a user who unticks "Start Kestrum with Windows" would have it; and
# Wine may already have started Kestrum from the shortcut.
find "$programs" -ipath '*/startup/kestrum.lnk' -delete
"$wine" "$(to_windows "$probe")" "$install_win" close-if-running || fail "closing a Kestrum started from Startup"

echo "== Kestrum from the installed folder"
# An installed copy keeps its settings per user: the receiver is stored there.
mkdir -p "$user_root"
printf '[Current Driver]\r\nCurrent Driver=Vexlo TV\r\n' >"$user_root/Preferences.ini"
listing "$install" >"$work/program.before"
start_kestrum
"$wine" "$(to_windows "$probe")" "$install_win" check || fail "tray icon and card library through Install_Dir"

echo "== changed as a user would, it writes only under %APPDATA%\\Kestrum"
"$wine" "$(to_windows "$probe")" "$install_win" use-settings WinLirc || fail "changing the settings as a user would"
"$wine" "$(to_windows "$probe")" "$install_win" close || fail "closing Kestrum"
wait_gone "$kestrum_pid" 15
kestrum_pid=""
listing "$install" >"$work/program.after"
cmp -s "$work/program.before" "$work/program.after" ||
  fail "Kestrum wrote into the program folder: $(diff "$work/program.before" "$work/program.after" | tr '\n' ' ')"
grep -q '^Current Driver=WinLirc' "$user_root/Preferences.ini" || fail "the receiver is not stored in the user's root"
grep -q '^ActiveMenuItem=255' "$user_root/Preferences.ini" || fail "the colour is not stored in the user's root"
grep -q '^Language=Russian' "$user_root/Preferences.ini" || fail "the language is not stored in the user's root"
grep -q '^\[Notepad HD\]' "$user_root/Drivers/Vexlo TV/DuMenu.ini" || fail "the edited entry is not in the user's menu file"
# WinLIRC has no description here and lists no buttons, so nothing of its
# own is stored: its folder is made under the user's root all the same.
check "the new receiver's folder under the user's root" test -d "$user_root/Drivers/WinLirc"

echo "== silent update while Kestrum runs"
sed -i 's/^Current Driver=WinLirc/Current Driver=Vexlo TV/' "$user_root/Preferences.ini"
start_kestrum
"$wine" "$(to_windows "$probe")" "$install_win" check || fail "Kestrum started again"
listing "$user_root" >"$work/settings.before"
: >"$install/Drivers/Studio203Link.dll"   # an old program file, to be replaced
check "the update ran" "$wine" "$win_setup" /S
if wait_gone "$kestrum_pid" 15; then
  # Ended in order: under Wine a crash ends the process too, with a status
  # from the exception's code.
  wait "$kestrum_pid"
  status=$?
  [ "$status" -eq 0 ] || fail "Kestrum ended with status $status when the update closed it"
else
  fail "the update did not close the running Kestrum"
fi
kestrum_pid=""
check "program files replaced" same_as_stage
listing "$user_root" >"$work/settings.after"
check "the update touched no settings" cmp -s "$work/settings.before" "$work/settings.after"
startup_link && fail "the update started Kestrum with Windows again, unasked"

echo "== Install_Dir naming another folder"
mkdir -p "$WINEPREFIX/drive_c/Elsewhere/Drivers"
cp "$install/Drivers/VexloRC_API.dll" "$WINEPREFIX/drive_c/Elsewhere/Drivers/"
"$wine" reg add 'HKLM\Software\Kestrum' /v Install_Dir /t REG_SZ /d 'C:\Elsewhere' /f >/dev/null 2>&1
start_kestrum
"$wine" "$(to_windows "$probe")" "$install_win" check 'C:\Elsewhere\Drivers\VexloRC_API.dll' ||
  fail "the card library was not taken from the folder Install_Dir names"
"$wine" "$(to_windows "$probe")" "$install_win" close || fail "closing Kestrum"
wait_gone "$kestrum_pid" 15
kestrum_pid=""
"$wine" reg add 'HKLM\Software\Kestrum' /v Install_Dir /t REG_SZ /d "$install_win" /f >/dev/null 2>&1

echo "== silent uninstall"
# What an earlier version left beside the program is the user's too.
mkdir -p "$install/Drivers/Vexlo TV"
printf '[Edited by the user]\r\nExeFileName=C:\\windows\\notepad.exe\r\nVisible=1\r\n3=17,67\r\n' \
  >"$install/Drivers/Vexlo TV/DuMenu.ini"
cp "$install/Drivers/Vexlo TV/DuMenu.ini" "$work/menu.before"
printf '[Current Driver]\r\nCurrent Driver=Vexlo TV\r\n' >"$install/Preferences.ini"
listing "$user_root" >"$work/settings.before-uninstall"
"$wine" "$install_win\\uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller ran"
wait_uninstaller 60 || fail "the uninstaller did not end"
while IFS= read -r -d '' file; do
  [ ! -e "$install/$file" ] || fail "left behind: $file"
done < <(cd "$stage" && find . -type f -print0)
[ ! -e "$install/uninstall.exe" ] || fail "left behind: uninstall.exe"
[ -z "$(reg_value 'HKLM\Software\Kestrum' Install_Dir)" ] || fail "left behind: Install_Dir"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "left behind: the uninstall entry"
[ ! -e "$programs/Kestrum.lnk" ] || fail "left behind: the Start-menu shortcut"
startup_link && fail "left behind: the Startup shortcut"
check "the kept menu file beside the program" cmp -s "$work/menu.before" "$install/Drivers/Vexlo TV/DuMenu.ini"
check "the kept Preferences.ini beside the program" test -f "$install/Preferences.ini"
listing "$user_root" >"$work/settings.kept"
check "the user's settings kept" cmp -s "$work/settings.before-uninstall" "$work/settings.kept"

echo "== silent uninstall that removes the settings"
check "the installer ran again" "$wine" "$win_setup" /S
"$wine" "$install_win\\uninstall.exe" /S /REMOVESETTINGS >/dev/null 2>&1 || fail "the uninstaller ran"
wait_uninstaller 60 || fail "the uninstaller did not end"
for ((i = 0; i < 50; i++)); do [ -e "$install" ] || break; sleep 0.1; done
[ ! -e "$install" ] || fail "left behind: $(cd "$install" && find . | tr '\n' ' ')"
[ ! -e "$user_root" ] || fail "left behind: the user's settings $(cd "$user_root" && find . | tr '\n' ' ')"

if [ $failures -eq 0 ]; then echo "installer: all checks passed"; else echo "installer: $failures checks failed"; fi
[ $failures -eq 0 ]
