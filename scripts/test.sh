#!/usr/bin/env bash
# Builds everything and runs every test: the README's test command.
#   1. native (clang): platform-free unit tests under ASan/UBSan, then each
#      fuzz target for a bounded time;
#   2. i686 (the shipped build): checks every shipped binary, and the host's
#      test plug-ins, are PE32 images that need no DLL outside Windows, and
#      that every plug-in and card-library export is __stdcall;
#   3. x86-64 Windows: the Windows tests under wine64, one Xvfb display and
#      one Wine prefix for the run.
# Environment: KESTRUM_BUILD_DIR (default ./build), FUZZ_SECONDS (default 20
# per target), KESTRUM_TEST_FILTER (a ctest -R regex, for a quick run).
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
fail_step() { echo "FAILED: $1" >&2; failed=$((failed + 1)); }

# Adds a ctest run's counts to the totals.
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure "${filter[@]}" 2>&1 | tee "$log"
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    grep -q 'No tests were found' "$log" || fail_step "ctest in $dir"
  else
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

echo "== native build and tests"
if configure_and_build "$build/native" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++; then
  run_ctest "$build/native"
  echo "== fuzzing, ${fuzz_seconds}s per target"
  while IFS='|' read -r fuzzer corpus options; do
    [ -n "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    [ -n "${KESTRUM_TEST_FILTER:-}" ] && ! grep -qE "$KESTRUM_TEST_FILTER" <<<"$name" && continue
    work="$build/native/fuzz-corpus/$name"
    mkdir -p "$work"
    [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null
    # shellcheck disable=SC2086 # options are separate words
    if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 ${options:-} "$work" >"$build/native/$name.log" 2>&1; then
      echo "fuzz $name: clean"; passed=$((passed + 1))
    else
      tail -40 "$build/native/$name.log"; fail_step "fuzz target $name"
    fi
  done <"$build/native/fuzzers.txt"
else
  fail_step "native build"
fi

echo "== i686 build (shipped binaries and the host's test plug-ins)"
# Only what ships and the plug-ins the host is tested with: the tests
# themselves run from the x86-64 tree.
if cmake -S "$root" -B "$build/win32" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null &&
   cmake --build "$build/win32" -j "$jobs" --target shipped host_test_plugins; then
  if "$root/scripts/check-binaries.sh" "$build/win32/stage" "$build/win32/testplugins"; then
    passed=$((passed + 1))
  else
    fail_step "shipped binaries"
  fi
  if "$root/scripts/check-stdcall.sh" "$build/win32/defs"; then
    passed=$((passed + 1))
  else
    fail_step "stdcall exports"
  fi
else
  fail_step "i686 build"
fi

echo "== x86-64 Windows build and tests under Wine"
if configure_and_build "$build/win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"; then
  # shellcheck source=wine-session.sh
  . "$root/scripts/wine-session.sh"
  trap wine_session_stop EXIT
  if wine_session_start "$build/win64"; then
    run_ctest "$build/win64"
  else
    fail_step "starting the Wine session"
  fi
  wine_session_stop
else
  fail_step "x86-64 Windows build"
fi

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
