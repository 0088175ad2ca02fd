#!/usr/bin/env python3
"""CheckScreenshots.py [--sky] <width> <height> <png>...: each PNG must decode
(8-bit RGB or RGBA, not interlaced), be of the size given and hold more than one
colour; with --sky the top eighth of each must be mostly the demo sky's blue
(blue above green above red, blue at least 50 above red), which neither a clear
colour nor the grey fog gives. Prints the first fault and exits 1."""
import struct
import sys
import zlib


def rows(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, header, packed = 8, None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("not 8-bit RGB(A) without interlace")
    raw = zlib.decompress(packed)
    stride = width * channels
    previous = bytearray(stride)
    out = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        if len(line) != stride + 1:
            raise ValueError("truncated pixels")
        kind, line = line[0], bytearray(line[1:])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError("unknown filter %d" % kind)
        out.append(bytes(line))
        previous = line
    return width, height, channels, out


def sky_share(lines, channels):
    top = lines[:max(len(lines) // 8, 1)]
    pixels = [line[x:x + 3] for line in top for x in range(0, len(line), channels)]
    blue = sum(1 for r, g, b in pixels if b > g > r and b >= r + 50)
    return blue / len(pixels)


def main():
    arguments = sys.argv[1:]
    sky = arguments[:1] == ["--sky"]
    if sky:
        arguments = arguments[1:]
    width, height = int(arguments[0]), int(arguments[1])
    for path in arguments[2:]:
        try:
            w, h, channels, lines = rows(path)
        except (OSError, ValueError, zlib.error, struct.error) as fault:
            print("%s does not decode: %s" % (path, fault))
            return 1
        if (w, h) != (width, height):
            print("%s is %d x %d, not %d x %d" % (path, w, h, width, height))
            return 1
        colours = {line[x:x + 3] for line in lines for x in range(0, len(line), channels)}
        if len(colours) < 2:
            print("%s is one colour" % path)
            return 1
        if sky and sky_share(lines, channels) < 0.75:
            print("%s shows no sky at its top: %.0f%% of the top rows are sky blue" %
                  (path, 100 * sky_share(lines, channels)))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
