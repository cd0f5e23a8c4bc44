#!/usr/bin/env bash
# Every .exe and .dll in the given folders must be a 32-bit (i386) PE image
# that imports only DLLs every Windows has, so the install folder needs
# nothing beside it (bcrypt, since Vista: the system's SHA-256 and random
# numbers; mswsock: Winsock's AcceptEx, which Asio uses). With --stripped,
# each must also carry no debug information, only the link to its separate
# debug file.
#   check-binaries.sh [--stripped] FOLDER...
set -uo pipefail
stripped=""
if [ "${1:-}" = "--stripped" ]; then stripped=1; shift; fi
allowed='^(kernel32|user32|gdi32|advapi32|shell32|comctl32|comdlg32|ole32|oleaut32|ws2_32|wsock32|mswsock|bcrypt|winmm|msvcrt|shlwapi|uuid|version|imm32|hid)\.dll$'
status=0
count=0
while IFS= read -r -d '' binary; do
  count=$((count + 1))
  dump=$(i686-w64-mingw32-objdump -p "$binary")
  if ! grep -q 'file format pei-i386' <<<"$dump"; then
    echo "not a PE32 i386 image: $binary"; status=1
  fi
  if [ -n "$stripped" ]; then
    sections=$(i686-w64-mingw32-objdump -h "$binary")
    if grep -q ' \.debug_' <<<"$sections"; then echo "debug information in $binary"; status=1; fi
    if ! grep -q ' \.gnu_debuglink' <<<"$sections"; then echo "no link to a debug file in $binary"; status=1; fi
  fi
  while read -r dll; do
    if ! grep -qiE "$allowed" <<<"$dll" && ! grep -qix "$(basename "$binary")" <<<"$dll"; then
      echo "$binary imports $dll"; status=1
    fi
  done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
done < <(find "$@" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
if [ "$count" -eq 0 ]; then echo "no binaries in $*"; exit 1; fi
[ $status -eq 0 ] && echo "$count PE32 images, system imports only${stripped:+, debug information apart}, in $*"
exit $status
