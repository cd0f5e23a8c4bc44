#!/usr/bin/env bash
# Builds everything and runs every test: the README's test command.
#   1. x86-64 Windows: built first, because its tests take longest: they run
#      under wine64 in two lanes side by side, each with an Xvfb display and
#      a Wine prefix of its own, in the background while the rest goes on.
#      Most of their time is spent waiting for windows and processes, so the
#      builds below share the machine with them at the lowest priority;
#   2. native (clang): platform-free unit tests under ASan/UBSan; then the
#      native tree's fuzz targets, as many at a time as there are cores, each
#      for a bounded time, also at the lowest priority (they share nothing
#      with Wine);
#   3. i686 (the shipped build, only what ships, the plug-ins the host's
#      checks load and the example plug-in): checks every shipped binary,
#      and those plug-ins, are PE32 images that need no DLL outside Windows,
#      that every plug-in and card-library export is __stdcall, that the
#      shipped installer holds them, and that its script grants no access
#      right.
# Every tree is built with Ninja, with the tests and fuzz targets forced on
# (a reused tree keeps whatever was cached); the x86-64 tree without debug
# information, the native tree with line tables only (for the sanitizers'
# and the fuzzers' reports).
# Environment: KESTRUM_BUILD_DIR (default ./build), FUZZ_SECONDS (default 20
# per target), KESTRUM_TEST_FILTER (a regex, for a quick run: only the tests
# and fuzz targets whose names match run, but every tree is still built and
# the i686 checks always run; a filter that matches nothing fails).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}
fuzz_seconds=${FUZZ_SECONDS:-20}
filter=()
[ -n "${KESTRUM_TEST_FILTER:-}" ] && filter=(-R "$KESTRUM_TEST_FILTER")
jobs=$(nproc)

"$root/scripts/install-deps.sh" || { echo "installing the build tools failed" >&2; exit 1; }

passed=0
failed=0
# Tests and fuzz targets that ran, the i686 checks aside: a run that ran none
# proves nothing.
ran=0
fail_step() { echo "FAILED: $1" >&2; failed=$((failed + 1)); }
# Each step's heading, with the seconds since the command started.
step() { echo "== [${SECONDS}s] $*"; }

# Adds a ctest run's counts to the totals.
run_ctest() {
  local dir=$1 log
  shift
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure "${filter[@]}" "$@" 2>&1 | tee "$log"
  count_ctest "$log" "$dir"
  rm -f "$log"
}

# Whether the build tree at $1 lists any test, whatever the filter.
tree_has_tests() {
  ctest --test-dir "$1" -N 2>/dev/null | grep -qE '^Total Tests: [1-9]'
}

# Adds the counts of a ctest run's output (in log) to the totals; dir names
# the run, tree (default dir) is its build tree.
count_ctest() {
  local log=$1 dir=$2 tree=${3:-$2} line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    if grep -q 'No tests were found' "$log"; then
      # A filter may match nothing in one tree (checked over all of them at
      # the end), but a tree that lists no test at all was built without
      # its tests, filter or not.
      if [ ${#filter[@]} -eq 0 ] || ! tree_has_tests "$tree"; then
        fail_step "no tests in $dir"
      fi
    else
      fail_step "ctest in $dir"
    fi
  else
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    ran=$((ran + total))
  fi
}

# The Windows tests in two lanes side by side, each in a Wine session of its
# own: the host's window and process tests (CTest label first_lane) in one,
# the rest in the other. Whatever speaks to lircd on 127.0.0.1:8765, or may (the
# installed Kestrum loads LircLink), stays in the second lane, so two lircd
# never meet.
# CTest writes its logs (Testing/Temporary/LastTest.log) into the folder it
# runs from, so each lane runs the tree's tests from a folder of its own,
# build/win64/lanes/<lane>, whose test file includes the tree's.
run_wine_lane() {
  local name=$1 log=$2 lane="$build/win64/lanes/$1"
  shift 2
  mkdir -p "$lane"
  printf 'subdirs("%s")\n' "$build/win64" >"$lane/CTestTestfile.cmake"
  (
    # shellcheck source=wine-session.sh
    . "$root/scripts/wine-session.sh"
    trap wine_session_stop EXIT
    wine_session_start "$build/win64" "$name" || { echo "starting the Wine session $name failed"; exit 1; }
    ctest --test-dir "$lane" --output-on-failure "$@"
  ) >"$log" 2>&1
}
# Starts the lanes in the background; wine_logs names their logs, in the
# order they are reported, each with its title.
wine_pids=()
wine_logs=()
start_wine_tests() {
  if [ ${#filter[@]} -gt 0 ]; then
    wine_logs=("$(mktemp)" "the Windows tests matching the filter")
    run_wine_lane one "${wine_logs[0]}" "${filter[@]}" &
    wine_pids=($!)
    return
  fi
  wine_logs=("$(mktemp)" "the host's window and process tests" "$(mktemp)" "everything else")
  run_wine_lane first "${wine_logs[0]}" -L first_lane &
  wine_pids=($!)
  run_wine_lane second "${wine_logs[2]}" -LE first_lane &
  wine_pids+=($!)
}
# Waits for the lanes, prints their logs and adds their counts.
finish_wine_tests() {
  local i
  [ ${#wine_pids[@]} -gt 0 ] || return 0
  wait "${wine_pids[@]}"
  wine_pids=()
  for ((i = 0; i < ${#wine_logs[@]}; i += 2)); do
    echo "-- lane: ${wine_logs[i + 1]}"
    cat "${wine_logs[i]}"
    count_ctest "${wine_logs[i]}" "$build/win64 (${wine_logs[i + 1]})" "$build/win64"
    rm -f "${wine_logs[i]}"
  done
}

run_check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else fail_step "$name"; fi
}

configure() { "$root/scripts/configure-tree.sh" "$@"; }

# One fuzz target for its bounded time; crash files go to
# <native tree>/fuzz-artifacts/<target>, its output to <target>.log and
# "clean" or "failed" to <target>.result.
fuzz_one() {
  local fuzzer=$1 corpus=$2 options=$3 name work artifacts result=failed
  name=$(basename "$fuzzer")
  work="$build/native/fuzz-corpus/$name"
  artifacts="$build/native/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null
  # shellcheck disable=SC2086 # options are separate words
  (cd "$artifacts" && nice -n 19 "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 $options \
     -artifact_prefix="$artifacts/" "$work") >"$build/native/$name.log" 2>&1 && result=clean
  echo "$result" >"$build/native/$name.result"
}

# The fuzz targets, as many at a time as the machine has cores, each for its
# bounded time. Prints "passed failed listed" last, listed being the number
# of targets the tree lists.
run_fuzzers() {
  local ok=0 bad=0 listed=0 running=0 names=() fuzzer corpus options name
  [ -f "$build/native/fuzzers.txt" ] || { echo "0 0 0"; return; }
  while IFS='|' read -r fuzzer corpus options; do
    [ -n "$fuzzer" ] || continue
    listed=$((listed + 1))
    name=$(basename "$fuzzer")
    [ -n "${KESTRUM_TEST_FILTER:-}" ] && ! grep -qE "$KESTRUM_TEST_FILTER" <<<"$name" && continue
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    rm -f "$build/native/$name.result"
    fuzz_one "$fuzzer" "$corpus" "${options:-}" </dev/null &
    running=$((running + 1))
    names+=("$name")
  done <"$build/native/fuzzers.txt"
  wait
  for name in "${names[@]}"; do
    if [ "$(cat "$build/native/$name.result" 2>/dev/null)" = clean ]; then
      echo "fuzz $name: clean"; ok=$((ok + 1))
    else
      tail -40 "$build/native/$name.log"
      echo "FAILED: fuzz target $name (crash files in $build/native/fuzz-artifacts/$name)"; bad=$((bad + 1))
    fi
  done
  echo "$ok $bad $listed"
}

# Whatever runs in the background ends with the command.
fuzz_pid=""
stop_background() {
  local pid
  for pid in "${wine_pids[@]}" $fuzz_pid; do kill "$pid" 2>/dev/null; done
}
trap stop_background EXIT

step "x86-64 Windows build; its tests under Wine start in the background"
if configure "$build/win64" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
     -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" &&
   cmake --build "$build/win64" -j "$jobs"; then
  # shellcheck source=wine-session.sh
  (. "$root/scripts/wine-session.sh" && wine_session_prepare "$build/win64")
  start_wine_tests
else
  fail_step "x86-64 Windows build"
fi

# The builds below give way to the Windows tests.
step "native build and tests"
fuzz_ready=""
if configure "$build/native" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
     -DKESTRUM_BUILD_TESTS=ON -DKESTRUM_FUZZ=ON &&
   nice -n 19 cmake --build "$build/native" -j "$jobs"; then
  run_ctest "$build/native" -j "$jobs"
  fuzz_ready=1
else
  fail_step "native build"
fi

fuzz_log=$(mktemp)
if [ -n "$fuzz_ready" ]; then
  run_fuzzers >"$fuzz_log" 2>&1 &
  fuzz_pid=$!
fi

step "i686 build (shipped binaries, the host's test plug-ins, the example plug-in, the installer)"
# Only what ships and the plug-ins the checks load: the tests themselves run
# from the x86-64 tree. Built with debug information, which the build moves
# out of the binaries into win32/debug.
if configure "$build/win32" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUM_BUILD_TESTS=ON \
     -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" &&
   nice -n 19 cmake --build "$build/win32" -j "$jobs" --target shipped host_test_plugins example_plugin installer; then
  setup=$(find "$build/win32/installer" -maxdepth 1 -name 'Kestrum-Setup-*.exe' | head -1)
  run_check "shipped binaries" "$root/scripts/check-binaries.sh" --stripped "$build/win32/stage"
  run_check "test plug-ins" "$root/scripts/check-binaries.sh" "$build/win32/testplugins"
  run_check "stdcall exports" "$root/scripts/check-stdcall.sh" "$build/win32/defs"
  run_check "shipped installer" "$root/scripts/check-installer.sh" "$setup" "$build/win32/stage"
else
  fail_step "i686 build"
fi
# The installer script itself, whether or not it built: it grants no right.
run_check "installer grants nothing" "$root/scripts/check-installer-rights.sh" "$root/installer/kestrum.nsi"

step "the Windows tests under Wine"
finish_wine_tests

if [ -n "$fuzz_pid" ]; then
  step "fuzzing, ${fuzz_seconds}s per target, $jobs at a time"
  wait "$fuzz_pid"
  fuzz_pid=""
  sed '$d' "$fuzz_log"
  read -r ok bad listed < <(tail -1 "$fuzz_log")
  passed=$((passed + ${ok:-0}))
  failed=$((failed + ${bad:-0}))
  ran=$((ran + ${ok:-0} + ${bad:-0}))
  if [ -z "${ok:-}" ]; then
    fail_step "fuzzing"
  elif [ "${listed:-0}" -eq 0 ]; then
    fail_step "no fuzz targets listed in $build/native/fuzzers.txt"
  fi
fi
rm -f "$fuzz_log"
if [ ${#filter[@]} -gt 0 ] && [ "$ran" -eq 0 ]; then
  fail_step "KESTRUM_TEST_FILTER '$KESTRUM_TEST_FILTER' matches no test and no fuzz target"
fi

echo "tests: $passed passed, $failed failed (${SECONDS}s)"
[ "$failed" -eq 0 ]
