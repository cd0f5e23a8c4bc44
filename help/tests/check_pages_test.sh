#!/usr/bin/env bash
# The help project's check (cmake/check-help-pages.sh), on small projects:
# a sound one passes; each fault fails the check with a message that names
# the file at fault.
#   check_pages_test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

page() {  # page FILE [LINKED...]: a page that links the others
  local file=$1 links="" target
  shift
  for target in "$@"; do links+="<a href=\"$target\">$target</a> "; done
  printf '<html><head><link rel="stylesheet" href="style.css"></head><body>%s<a href="https://example.org/">outside</a></body></html>\n' \
    "$links" >"$file"
}

entry() { printf '<LI><OBJECT type="text/sitemap"><param name="Name" value="%s"><param name="Local" value="%s"></OBJECT>\n' "$1" "$1"; }

# A sound project: a contents page linking two pages, all named in the
# contents, the index and [FILES].
sound_project() {
  local dir=$1
  mkdir -p "$dir"
  printf '[OPTIONS]\r\nContents file=toc.hhc\r\nIndex file=keys.hhk\r\nDefault topic=index.html\r\n\r\n[FILES]\r\nindex.html\r\none.html\r\ntwo.html\r\nstyle.css\r\n' >"$dir/Help.hhp"
  { echo "<UL>"; entry index.html; entry one.html; entry "two.html#part"; echo "</UL>"; } >"$dir/toc.hhc"
  { echo "<UL>"; entry one.html; echo "</UL>"; } >"$dir/keys.hhk"
  page "$dir/index.html" one.html two.html
  page "$dir/one.html" index.html "two.html#part"
  page "$dir/two.html" index.html
  echo "body {}" >"$dir/style.css"
}

# name | what breaks the sound project | words the failure message must hold
cases=(
  "sound project||"
  "page of the contents missing|rm DIR/two.html|toc.hhc names the page 'two.html'"
  "contents file missing|rm DIR/toc.hhc|contents file 'toc.hhc'"
  "no contents file named|sed -i '/Contents file/d' DIR/Help.hhp|names no contents file"
  "page of the index missing|sed -i 's/one.html/gone.html/g' DIR/keys.hhk|keys.hhk names the page 'gone.html'"
  "file of [FILES] missing|rm DIR/style.css|lists 'style.css' under [FILES]"
  "contents page not in the contents|sed -i '/value=\"index.html\"/d' DIR/toc.hhc|default topic 'index.html' is not in toc.hhc"
  "page not linked from the contents page|page DIR/index.html one.html|does not link 'two.html'"
  "broken link between pages|page DIR/two.html index.html three.html|two.html links 'three.html'"
)

for spec in "${cases[@]}"; do
  IFS='|' read -r name breakage expected <<<"$spec"
  dir="$work/$(echo "$name" | tr ' []' '___')"
  sound_project "$dir"
  [ -n "$breakage" ] && eval "${breakage//DIR/\"$dir\"}"
  output=$(bash "$check" "$dir/Help.hhp" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -ne 0 ]; then echo "FAIL $name: the check failed: $output"; failures=$((failures + 1))
    else echo "ok   $name: passes"; fi
  elif [ $status -eq 0 ]; then
    echo "FAIL $name: the check passed"; failures=$((failures + 1))
  elif ! grep -qF "$expected" <<<"$output"; then
    echo "FAIL $name: the message lacks \"$expected\": $output"; failures=$((failures + 1))
  else
    echo "ok   $name: $output"
  fi
done

[ $failures -eq 0 ] && echo "help page check: ${#cases[@]} cases passed"
exit $((failures > 0))
