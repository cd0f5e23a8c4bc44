#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian machine; does nothing
# for what is already there, so it is cheap to call before every build.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }

# i686: the shipped binaries. x86-64: the same sources, built for the tests
# that run under wine64 (this machine's kernel runs no 32-bit Linux binary,
# so 32-bit Wine cannot start here).
have i686-w64-mingw32-g++-posix   || need+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools)
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64)
have cmake   || need+=(cmake)
have ninja   || need+=(ninja-build)
# The installer: NSIS makes it, 7-Zip reads it back for the static check.
have makensis || need+=(nsis)
have 7zz     || need+=(7zip)
have clang++ || need+=(clang)
# The committed .clang-format; git clang-format comes with it.
have clang-format || need+=(clang-format)
have Xvfb    || need+=(xvfb)
have xwd     || need+=(x11-apps)
have lircd   || need+=(lirc)
# chmcmd compiles the help file (Free Pascal's utilities).
have chmcmd  || need+=(fp-utils)
[ -d /usr/src/googletest ] || need+=(googletest)
# pgrep (the installer's test), python3 (scripts/screenshots.sh).
have pgrep   || need+=(procps)
have python3 || need+=(python3)
# The Wine sessions keep their windows' states with python3-xlib (scripts/x-window-states.py).
/usr/bin/python3 -c "import Xlib" 2>/dev/null || need+=(python3-xlib)
# ip brings up the loopback of the network namespace the README's lircd
# commands run in (unshare -n).
have ip      || need+=(iproute2)
# chattr makes a folder that even root cannot add a file to (the settings
# root's test of a folder that takes no new file).
have chattr  || need+=(e2fsprogs)
# libFuzzer's and the sanitizers' runtimes ship with clang's compiler-rt.
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
  || need+=(libclang-rt-dev)
[ -x /usr/lib/wine/wine64 ] || need+=(wine wine64)
# The phone remote's server: Boost.Beast and Asio, header-only.
[ -f /usr/include/boost/beast.hpp ] || need+=(libboost-dev)
# The phone remote's page is tested in a real browser, driven by Node.js.
have chromium || need+=(chromium)
have node    || need+=(nodejs)
have npm     || need+=(npm)

if [ ${#need[@]} -ne 0 ]; then

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# puppeteer-core for the phone remote's browser test, from the npm registry.
"$(dirname "$0")/install-puppeteer.sh" >/dev/null
