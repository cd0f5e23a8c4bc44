#!/usr/bin/env bash
# Draws Kestrum's icon and writes it as a Windows .ico file: a dark-blue
# remote control with a red power button and two columns of light keys, at
# 32, 24, 20 and 16 pixels square (the small-icon sizes of 100 to 200 %
# scaling), 32-bit colour with alpha.
#   make-icon.sh OUTPUT.ico
set -euo pipefail
out=$1

# Little-endian integers as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

# The colour of pixel (x, y), y counted from the top, in a square of size s,
# as the escapes of its bytes blue, green, red, alpha (in $colour).
# Coordinates are scaled to a 16-unit grid so both sizes show one drawing.
clear='\x00\x00\x00\x00' body='\x80\x30\x20\xff'
power='\x28\x28\xdc\xff' key='\xa6\xca\xf0\xff'
pixel() {
  local x=$1 y=$2 s=$3
  local u=$((x * 16 / s)) v=$((y * 16 / s))
  colour=$body
  # The body: columns 3..12, rows 0..15, corners cut.
  if ((u < 3 || u > 12)) || (((u == 3 || u == 12) && (v == 0 || v == 15))); then
    colour=$clear
  elif ((u >= 9 && u <= 10 && v >= 1 && v <= 2)); then
    colour=$power
  elif (((u == 5 || u == 6 || u == 9 || u == 10) && v >= 5 && v <= 14 && (v - 5) % 3 != 2)); then
    colour=$key  # two columns of four keys
  fi
}

# One image: BITMAPINFOHEADER, the pixels bottom-up, then the AND mask
# (all zero: the alpha channel decides).
image() {
  local s=$1 x y
  printf "$(le32 40)$(le32 "$s")$(le32 $((s * 2)))$(le16 1)$(le16 32)$(le32 0)$(le32 $((s * s * 4)))"
  printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
  for ((y = s - 1; y >= 0; y--)); do
    local row=""
    for ((x = 0; x < s; x++)); do
      pixel "$x" "$y" "$s"
      row+=$colour
    done
    printf "$row"
  done
  local mask_row=$(((s + 31) / 32 * 4))
  head -c $((mask_row * s)) /dev/zero
}

image_size() { local s=$1; echo $((40 + s * s * 4 + (s + 31) / 32 * 4 * s)); }

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
{
  sizes=(32 24 20 16)
  offset=$((6 + 16 * ${#sizes[@]}))
  printf "$(le16 0)$(le16 1)$(le16 ${#sizes[@]})"
  for s in "${sizes[@]}"; do
    bytes=$(image_size "$s")
    printf "$(le16 $((s | s << 8)))$(le16 0)$(le16 1)$(le16 32)$(le32 "$bytes")$(le32 "$offset")"
    offset=$((offset + bytes))
  done
  for s in "${sizes[@]}"; do image "$s"; done
} >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
