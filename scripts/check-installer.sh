#!/usr/bin/env bash
# The shipped installer must be a 32-bit Windows program that carries the
# i686 build: every stage file, byte for byte (check-binaries.sh holds the
# stage's binaries to PE32). 7-Zip reads an NSIS installer's data without running it.
#   check-installer.sh SETUP.exe STAGE_FOLDER
set -uo pipefail
setup=$1 stage=$2
status=0
if ! i686-w64-mingw32-objdump -f "$setup" 2>/dev/null | grep -q 'file format pei-i386'; then
  echo "not a PE32 i386 program: $setup"; status=1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
if ! 7zz x -y -o"$unpacked" "$setup" >/dev/null; then
  echo "7-Zip cannot read $setup"; exit 1
fi
# What every installation needs, so that an empty or partial stage folder
# cannot pass the byte-for-byte comparison below.
for required in Kestrum.exe Help/Kestrum.chm; do
  [ -f "$stage/$required" ] || { echo "the stage folder lacks $required"; status=1; }
done
count=0
while IFS= read -r -d '' file; do
  count=$((count + 1))
  if ! cmp -s "$stage/$file" "$unpacked/$file"; then
    echo "the installer lacks or differs in ${file#./}"; status=1
  fi
done < <(cd "$stage" && find . -type f -print0)
if [ "$count" -eq 0 ]; then echo "empty stage folder $stage"; exit 1; fi
[ $status -eq 0 ] && echo "$(basename "$setup"): a PE32 installer holding the $count stage files"
exit $status
