#!/usr/bin/env python3
"""Writes a WIDTH x HEIGHT 24-bit bottom-up BMP with a gradient and rings (the benchmark's input)."""
import struct
import sys

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stride = (width * 3 + 3) // 4 * 4
with open(path, "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", 54 + stride * height, 0, 0, 54))
    out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0))
    ramp = bytes((x * 255 // max(width - 1, 1)) for x in range(width))
    for y in range(height):
        shade = y * 255 // max(height - 1, 1)
        row = bytearray(stride)
        row[0:width * 3:3] = bytes((v + shade) // 2 for v in ramp)  # blue
        row[1:width * 3:3] = ramp                                    # green
        row[2:width * 3:3] = bytes(255 - v for v in ramp)            # red
        out.write(row)
