#!/usr/bin/env python3
"""Turns the 24- and 32-bit BMP files of a folder into PNG files in another folder,
with nothing but the standard library."""
import os
import struct
import sys
import zlib


def bmp_rows(data):
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits not in (24, 32):
        raise ValueError("only 24- and 32-bit BMP files")
    size = bits // 8
    stride = (width * size + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        row = data[offset + source * stride: offset + source * stride + width * size]
        # BMP keeps blue, green, red (and a spare byte); PNG wants red, green, blue.
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::size], row[1::size], row[0::size]
        rows.append(bytes(rgb))
    return width, abs(height), rows


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(source, target):
    for name in sorted(os.listdir(source)):
        if not name.endswith(".bmp"):
            continue
        with open(os.path.join(source, name), "rb") as f:
            width, height, rows = bmp_rows(f.read())
        with open(os.path.join(target, name[:-4] + ".png"), "wb") as f:
            f.write(png(width, height, rows))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
