#!/usr/bin/env bash
# Checks an HTML Help project before chmcmd compiles it, which would leave a
# missing page out without a word:
#   - every file of [FILES], the contents file and the index file exist;
#   - every page that the contents or the index name exists;
#   - the default topic (the contents page) is named by the contents and
#     links every other page that they name;
#   - every link of every page to a file of ours points at one that exists.
#   check-help-pages.sh PROJECT.hhp
set -uo pipefail
project=$1
dir=$(dirname "$project")
status=0
complain() { echo "help: $*" >&2; status=1; }

if [ ! -f "$project" ]; then
  echo "help: no project file $project" >&2
  exit 1
fi

# A value of the [OPTIONS] section ("Contents file=contents.hhc").
option() { sed -n "s/^$1=\(.*\)$/\1/p" "$project" | tr -d '\r' | head -1; }
contents=$(option 'Contents file')
index=$(option 'Index file')
default_topic=$(option 'Default topic')

# The pages a sitemap (.hhc or .hhk) names, one per line, without anchors.
named_pages() {
  grep -oiE '<param[^>]*name="Local"[^>]*value="[^"]*"' "$1" |
    sed -E 's/.*value="([^"#]*).*/\1/' | sort -u
}

# The files of ours that a page links: relative href and src values.
linked_files() {
  grep -oiE '(href|src)="[^"]*"' "$1" | sed -E 's/^[^"]*"([^"#]*).*/\1/' |
    grep -viE '^(|[a-z][a-z0-9+.-]*:.*)$' | sort -u
}

while IFS= read -r file; do
  [ -f "$dir/$file" ] || complain "$project lists '$file' under [FILES], which $dir does not hold"
done < <(sed -n '/^\[FILES\]/,/^\[/{/^\[/d;/^[[:space:]]*$/d;p}' "$project" | tr -d '\r')

if [ -z "$contents" ]; then
  complain "$project names no contents file"
elif [ ! -f "$dir/$contents" ]; then
  complain "$project names the contents file '$contents', which $dir does not hold"
else
  pages=$(named_pages "$dir/$contents")
  [ -n "$pages" ] || complain "$contents names no page"
  while IFS= read -r page; do
    [ -n "$page" ] || continue
    [ -f "$dir/$page" ] || complain "$contents names the page '$page', which $dir does not hold"
  done <<<"$pages"

  if [ -z "$default_topic" ]; then
    complain "$project names no default topic (the contents page)"
  elif ! grep -qxF "$default_topic" <<<"$pages"; then
    complain "the default topic '$default_topic' is not in $contents"
  elif [ -f "$dir/$default_topic" ]; then
    links=$(linked_files "$dir/$default_topic")
    while IFS= read -r page; do
      [ -n "$page" ] && [ "$page" != "$default_topic" ] || continue
      grep -qxF "$page" <<<"$links" || complain "the contents page '$default_topic' does not link '$page'"
    done <<<"$pages"
  fi
fi

if [ -n "$index" ]; then
  if [ ! -f "$dir/$index" ]; then
    complain "$project names the index file '$index', which $dir does not hold"
  else
    while IFS= read -r page; do
      [ -n "$page" ] || continue
      [ -f "$dir/$page" ] || complain "$index names the page '$page', which $dir does not hold"
    done < <(named_pages "$dir/$index")
  fi
fi

for page in "$dir"/*.html; do
  [ -f "$page" ] || continue
  while IFS= read -r target; do
    [ -n "$target" ] || continue
    [ -f "$dir/$target" ] || complain "$(basename "$page") links '$target', which $dir does not hold"
  done < <(linked_files "$page")
done

exit $status
