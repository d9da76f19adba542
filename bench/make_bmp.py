#!/usr/bin/env python3
"""Writes a WIDTH x HEIGHT BMP with a gradient and rings (the benchmarks' input).

    make_bmp.py OUT WIDTH HEIGHT [FORM]

FORM is 24 (the default), 32, 16 (5-5-5), 8, 4, 2, 1 (colour tables of grey
steps), rle8 or rle4. Every form holds the same picture, with the grey steps
of the indexed forms in place of the 24-bit colours, so each has the same
number of pixels to convert. Rows that repeat are built once.
"""
import struct
import sys

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
form = sys.argv[4] if len(sys.argv) > 4 else "24"
ramp = [x * 255 // max(width - 1, 1) for x in range(width)]


def shade_of(y):
    return y * 255 // max(height - 1, 1)


def bgr_row(shade):
    row = bytearray(width * 3)
    row[0::3] = bytes((v + shade) // 2 for v in ramp)  # blue
    row[1::3] = bytes(ramp)                           # green
    row[2::3] = bytes(255 - v for v in ramp)          # red
    return row


def pad(row):
    return bytes(row) + bytes(-len(row) % 4)


def indices(shade, bits):
    return [((v + shade) // 2) >> (8 - bits) for v in ramp]


def pack(values, bits):
    out = bytearray((width * bits + 7) // 8)
    for x, v in enumerate(values):
        out[x * bits // 8] |= v << (8 - bits - x * bits % 8)
    return out


def run_length(values, four):
    out = bytearray()
    x = 0
    while x < width:
        run = 1
        while x + run < width and run < 255 and values[x + run] == values[x]:
            run += 1
        out += bytes((run, values[x] * 17 if four else values[x]))
        x += run
    return out


def stored_row(shade):
    if form == "24":
        return pad(bgr_row(shade))
    if form == "32":
        bgr = bgr_row(shade)
        row = bytearray(width * 4)
        for k in range(3):
            row[k::4] = bgr[k::3]
        return bytes(row)
    if form == "16":
        bgr = bgr_row(shade)
        row = bytearray(width * 2)
        for x in range(width):
            b, g, r = bgr[3 * x], bgr[3 * x + 1], bgr[3 * x + 2]
            struct.pack_into("<H", row, 2 * x, (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
        return pad(row)
    if form in ("rle8", "rle4"):
        return run_length(indices(shade, 8 if form == "rle8" else 4), form == "rle4")
    bits = int(form)
    return pad(pack(indices(shade, bits), bits))


if form not in ("24", "32", "16", "8", "4", "2", "1", "rle8", "rle4"):
    sys.exit(f"make_bmp.py: unknown form {form}")
bpp = {"rle8": 8, "rle4": 4}.get(form) or int(form)
compression = {"rle8": 1, "rle4": 2}.get(form, 0)
table = b""
if bpp <= 8:
    steps = 1 << bpp
    table = b"".join(bytes((v, v, v, 0)) for v in (i * 255 // (steps - 1) for i in range(steps)))
rows = {}
data = bytearray()
for y in range(height):
    shade = shade_of(y)
    if shade not in rows:
        rows[shade] = stored_row(shade)
    data += rows[shade]
    if compression:
        data += b"\0\1" if y == height - 1 else b"\0\0"
offset = 54 + len(table)
with open(path, "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset))
    out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(data), 2835, 2835, 0, 0))
    out.write(table)
    out.write(data)
