#!/usr/bin/env bash
# The built help file holds every page of help/, byte for byte, and no other;
# its contents file is help/'s and names only pages it holds; it opens on the
# contents page under the title the viewer shows. 7-Zip reads a CHM.
#   chm_test.sh Kestrum.chm HELP_SOURCE_FOLDER
set -uo pipefail
chm=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

[ -f "$chm" ] || { echo "FAIL: no help file $chm"; exit 1; }
7zz x -y -o"$work" "$chm" >/dev/null || { echo "FAIL: 7-Zip cannot read $chm"; exit 1; }

pages_in() { (cd "$1" && find . -maxdepth 1 -type f \( -name '*.html' -o -name '*.css' \) -printf '%f\n' | sort); }
expected=$(pages_in "$source")
held=$(pages_in "$work")
[ -n "$expected" ] || fail "no pages in $source"
[ "$expected" = "$held" ] || fail "pages differ: help/ has [$(echo $expected)], the CHM [$(echo $held)]"
while IFS= read -r page; do
  [ -f "$work/$page" ] && { cmp -s "$source/$page" "$work/$page" || fail "$page differs from help/$page"; }
done <<<"$expected"

contents=$(sed -n 's/^Contents file=\(.*\)$/\1/p' "$source/Kestrum.hhp" | tr -d '\r')
if [ ! -f "$work/$contents" ]; then
  fail "the CHM has no contents file $contents"
else
  cmp -s "$source/$contents" "$work/$contents" || fail "the CHM's $contents differs from help/'s"
  named=$(grep -oiE '<param[^>]*name="Local"[^>]*value="[^"]*"' "$work/$contents" | sed -E 's/.*value="([^"#]*).*/\1/' | sort -u)
  [ "$(grep -c . <<<"$named")" -eq "$(grep -c '\.html$' <<<"$expected")" ] ||
    fail "the contents name [$(echo $named)], help/ has the pages [$(echo $expected)]"
  while IFS= read -r page; do
    [ -f "$work/$page" ] || fail "the contents name $page, which the CHM lacks"
  done <<<"$named"
fi

# The system file names the page the viewer opens on and its title.
grep -aq 'index\.html' "$work/#SYSTEM" || fail "#SYSTEM names no default topic index.html"
grep -aq 'Kestrum Help' "$work/#SYSTEM" || fail "#SYSTEM has not the title 'Kestrum Help'"

[ $status -eq 0 ] && echo "$(basename "$chm"): the $(grep -c . <<<"$expected") files of help/, its contents file naming each page"
exit $status
