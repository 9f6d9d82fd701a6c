#!/usr/bin/env python3
"""Packs rendered PNGs into a Windows .ico with the program's ten images.

    make_ico.py OUT.ico 16=icon-16.png 32=icon-32.png 48=icon-48.png 256=icon-256.png

256×256 is stored at 32 bpp; 48, 32 and 16 each at 4, 8 and 32 bpp. Every image is a bottom-up DIB
with its AND mask (no PNG entries, which older loaders cannot read). The 4 and 8 bpp images get a
palette of their own by median cut, so the greens keep their shade instead of snapping to the
16 VGA colours.
"""
import struct
import sys
import zlib

IMAGES = [(256, 32), (48, 32), (48, 8), (48, 4), (32, 32), (32, 8), (32, 4), (16, 32), (16, 8), (16, 4)]


def read_png(path):
    """RGBA rows of an 8-bit, non-interlaced RGBA or RGB PNG (what rsvg-convert writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: expected 8-bit RGB(A) without interlacing")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        pixels = [tuple(line[x * channels:x * channels + channels]) for x in range(width)]
        rows.append([p if channels == 4 else p + (255,) for p in pixels])
    return width, height, rows


def median_cut(colours, count):
    """Up to `count` representative colours of a list of RGB triples."""
    boxes = [colours]
    while len(boxes) < count:
        boxes.sort(key=lambda b: max(max(c[k] for c in b) - min(c[k] for c in b) for k in range(3)))
        box = boxes.pop()
        spread = [max(c[k] for c in box) - min(c[k] for c in box) for k in range(3)]
        if max(spread) == 0:
            boxes.append(box)
            break
        axis = spread.index(max(spread))
        box.sort(key=lambda c: c[axis])
        half = len(box) // 2
        boxes += [box[:half], box[half:]]
    return [tuple(sum(c[k] for c in b) // len(b) for k in range(3)) for b in boxes if b]


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def dib(size, bpp, rows):
    opaque = [[p[3] >= 128 for p in row] for row in rows]
    palette = []
    if bpp < 32:
        colours = [p[:3] for row in rows for p in row if p[3] >= 128] or [(0, 0, 0)]
        # Index 0 stays black for the masked pixels (the AND mask makes them transparent).
        palette = [(0, 0, 0)] + median_cut(colours, (1 << bpp) - 1)
        palette += [(0, 0, 0)] * ((1 << bpp) - len(palette))
    cache = {}

    def index(rgb):
        if rgb not in cache:
            cache[rgb] = min(range(1, len(palette)),
                             key=lambda i: sum((palette[i][k] - rgb[k]) ** 2 for k in range(3)))
        return cache[rgb]

    xor = b""
    mask = b""
    for y in reversed(range(size)):
        row = rows[y]
        if bpp == 32:
            line = b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row)
        else:
            indices = [index(p[:3]) if opaque[y][x] else 0 for x, p in enumerate(row)]
            if bpp == 8:
                line = bytes(indices)
            else:
                line = bytes((indices[x] << 4) | indices[x + 1] for x in range(0, size, 2))
        xor += padded(line)
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if not opaque[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += padded(bytes(bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    colour_table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + colour_table + xor + mask


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sources = dict(arg.split("=", 1) for arg in sys.argv[2:])
    pictures = {}
    for size in {s for s, _ in IMAGES}:
        width, height, rows = read_png(sources[str(size)])
        if (width, height) != (size, size):
            sys.exit(f"{sources[str(size)]}: {width}×{height}, expected {size}×{size}")
        pictures[size] = rows
    blobs = [(size, bpp, dib(size, bpp, pictures[size])) for size, bpp in IMAGES]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, bpp, blob in blobs:
        side = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", side, side, 16 if bpp == 4 else 0, 0, 1, bpp, len(blob),
                           offset)
        offset += len(blob)
    out += b"".join(blob for _, _, blob in blobs)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
