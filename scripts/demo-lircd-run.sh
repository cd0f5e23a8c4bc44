# Sourced by the scripts that run a Windows program of the x86-64 tree
# under Wine against Debian's lircd serving the demo remote (bench-keys.sh,
# soak.sh, lircd-storm.sh). lircd listens on 127.0.0.1:8765: where other
# programs may use that port, run them in a network namespace of their own:
#   unshare -n bash -c 'ip link set lo up && scripts/<script>.sh'
# Sets root, build (the x86-64 tree), conf and conf_win (the demo remote's
# description, and its path as Windows programs see it), and work (a
# temporary folder, removed at exit), and provides:
#   demo_build TARGET...   the tree configured as scripts/test.sh configures
#                          it, so the two share it; the targets built
#   demo_run EXE ARGS...   the program in a Wine session of its own
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTRUM_BUILD_DIR:-$root/build}/win64
conf="$root/plugins/lirclink/kestrum-demo.lircd.conf"
conf_win="Z:${conf//\//\\}"
# shellcheck source=../plugins/lirclink/lircd-session.sh
. "$root/plugins/lirclink/lircd-session.sh"
work=$(mktemp -d)
trap 'lircd_serve_stop; lircd_stop; rm -rf "$work"' EXIT

demo_build() {
  "$root/scripts/install-deps.sh"
  "$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

demo_run() {
  KESTRUM_WIN_BUILD="$build" "$root/scripts/with-wine.sh" "$root/scripts/wine-exec.sh" "$@"
}
