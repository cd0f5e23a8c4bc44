#!/usr/bin/env bash
# A long fuzzing run: every fuzz target in turn, each until it has made
# 10 million executions or run for the given time, whichever comes first.
# The corpus grows outside the repository (KESTRUM_FUZZ_CORPUS, default
# ~/.cache/kestrum-fuzz/<target>), seeded from the target's corpus here, so
# a later run goes on where this one stopped. Ends with a table of
# executions and of this run's findings (what an earlier run left there is
# not counted again); crash, leak, timeout and out-of-memory files go to
# <store>/findings/<target>/, beside the corpora.
#   scripts/fuzz-long.sh [seconds per target, default 3600]
# KESTRUM_FUZZ_TARGETS="name name ..." runs only those targets, so that two
# runs can share out the targets between two cores.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/native
seconds=${1:-3600}
runs=10000000
store=${KESTRUM_FUZZ_CORPUS:-$HOME/.cache/kestrum-fuzz}
"$root/scripts/install-deps.sh" || exit 1
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKESTRUM_BUILD_TESTS=ON -DKESTRUM_FUZZ=ON || exit 1
cmake --build "$build" -j "$(nproc)" >/dev/null || exit 1
[ -s "$build/fuzzers.txt" ] || { echo "no fuzz targets listed in $build/fuzzers.txt"; exit 1; }

rows=()
status=0
while IFS='|' read -r fuzzer corpus options; do
  [ -n "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  if [ -n "${KESTRUM_FUZZ_TARGETS:-}" ] && [[ " $KESTRUM_FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  work="$store/$name"
  findings="$store/findings/$name"
  mkdir -p "$work" "$findings"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null
  log="$store/$name.log"
  echo "fuzz $name: up to $runs executions or $seconds s" >&2
  # This run's findings are the files written after this mark (libFuzzer
  # names a file by its input's hash, so the same finding again rewrites it).
  mark=$(mktemp)
  start=$(date +%s)
  # shellcheck disable=SC2086 # options are separate words
  (cd "$findings" && "$fuzzer" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 ${options:-} \
     -artifact_prefix="$findings/" "$work") >"$log" 2>&1
  result=$?
  elapsed=$(($(date +%s) - start))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -maxdepth 1 -type f -newer "$mark" \
             \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  rm -f "$mark"
  if [ "$result" -ne 0 ] || [ "$found" -ne 0 ]; then status=1; fi
  rows+=("| $name | ${executions:-?} | $elapsed s | $(find "$work" -type f | wc -l) | $found |")
done <"$build/fuzzers.txt"

echo "| target | executions | time | corpus files | findings |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit $status
