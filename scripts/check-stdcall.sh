#!/usr/bin/env bash
# On 32-bit Windows a caller and a callee that disagree on the calling
# convention corrupt the stack, and nothing here runs 32-bit code. So the
# i686 link writes each DLL's export list with its stdcall decorations, and
# this check holds every contract export to __stdcall with its argument size.
#   check-stdcall.sh DEFS_FOLDER
set -uo pipefail
defs=$1
declare -A expected=(
  [InitCatchDu]=0 [GetButtonsCount]=4 [GetButtonNames]=8 [GetButtonOrders]=4 [DriverName]=4
  [GetDeviceName]=4 [ShutdownDriver]=0 [DriverStatus]=8 [ShowPairing]=4 [UsePressPhases]=4
  [GetCardCount]=0 [GetCardName]=4 [OpenCard]=4 [GetRemoteCode]=0 [UnInit]=0
)
status=0
checked=0
for def in "$defs"/*.def; do
  [ -e "$def" ] || continue
  while read -r name _ decorated _; do
    [ -n "${expected[$name]+set}" ] || continue
    checked=$((checked + 1))
    if [ "$decorated" != "$name@${expected[$name]}" ]; then
      echo "$(basename "$def" .def): $name is exported as '$decorated', not __stdcall $name@${expected[$name]}"
      status=1
    fi
  done < <(sed -n 's/^ *\([A-Za-z_]*\) = \([^ ]*\).*/\1 = \2/p; s/^ *\([A-Za-z_]*\) @[0-9]*.*/\1 = undecorated/p' "$def")
done
if [ "$checked" -eq 0 ]; then echo "no contract exports found in $defs"; exit 1; fi
[ $status -eq 0 ] && echo "$checked contract exports are __stdcall with the right argument sizes"
exit $status
