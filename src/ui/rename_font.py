#!/usr/bin/env python3
"""Copies a TrueType font under a family name of our own: "Plotwright " before every family and
full name ("PlotwrightRoboto-Medium" as PostScript name). The system's copy of the same font keeps
its name, so the program's text is only ever drawn from the embedded faces, and the system's files
(Material Icons as WOFF2, which is slow to decode) are never opened.

Usage: rename_font.py <input.ttf> <output.ttf>
"""
import struct
import sys

PREFIXED = {1, 4, 16, 18, 21}  # family, full name, typographic and compatible families, WWS family
POSTSCRIPT = 6


def checksum(data: bytes) -> int:
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}L", data)) & 0xFFFFFFFF


def encode(platform: int, text: str) -> bytes:
    # Macintosh names are Mac Roman (here plain ASCII); Unicode and Windows names UTF-16BE.
    return text.encode("latin-1") if platform == 1 else text.encode("utf-16-be")


def decode(platform: int, data: bytes) -> str:
    return data.decode("latin-1") if platform == 1 else data.decode("utf-16-be")


def rename_table(name: bytes) -> bytes:
    form, count, string_offset = struct.unpack_from(">HHH", name, 0)
    records = [struct.unpack_from(">6H", name, 6 + 12 * i) for i in range(count)]
    tail = b""
    if form == 1:
        tag_count = struct.unpack_from(">H", name, 6 + 12 * count)[0]
        tags = [struct.unpack_from(">2H", name, 8 + 12 * count + 4 * i) for i in range(tag_count)]
    strings = bytearray()
    out = []

    def add(data: bytes) -> int:
        offset = len(strings)
        strings.extend(data)
        return offset

    for platform, encoding, language, name_id, length, offset in records:
        data = name[string_offset + offset:string_offset + offset + length]
        if name_id in PREFIXED or name_id == POSTSCRIPT:
            text = decode(platform, data)
            text = ("Plotwright" if name_id == POSTSCRIPT else "Plotwright ") + text
            data = encode(platform, text)
        out.append((platform, encoding, language, name_id, len(data), add(data)))
    if form == 1:
        tag_records = []
        for length, offset in tags:
            tag_records.append((length, add(name[string_offset + offset:string_offset + offset + length])))
        tail = struct.pack(">H", len(tag_records)) + b"".join(struct.pack(">2H", *t) for t in tag_records)
    header_size = 6 + 12 * len(out) + len(tail)
    head = struct.pack(">HHH", form, len(out), header_size)
    return head + b"".join(struct.pack(">6H", *r) for r in out) + tail + bytes(strings)


def main() -> None:
    source, target = sys.argv[1], sys.argv[2]
    font = open(source, "rb").read()
    version, count = struct.unpack_from(">LH", font, 0)
    tables = {}
    order = []
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sLLL", font, 12 + 16 * i)
        tables[tag] = font[offset:offset + length]
        order.append(tag)
    tables[b"name"] = rename_table(tables[b"name"])
    # The whole-file checksum is recomputed below.
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)

    entry_selector = max(count.bit_length() - 1, 0)
    search_range = 16 * (1 << entry_selector)
    directory = struct.pack(">LHHHH", version, count, search_range, entry_selector,
                            count * 16 - search_range)
    offset = 12 + 16 * count
    body = b""
    for tag in sorted(order):
        data = tables[tag]
        directory += struct.pack(">4sLLL", tag, checksum(data), offset, len(data))
        padded = data + b"\0" * (-len(data) % 4)
        body += padded
        offset += len(padded)
    result = bytearray(directory + body)
    adjustment = (0xB1B0AFBA - checksum(bytes(result))) & 0xFFFFFFFF
    head_offset = struct.unpack_from(">L", directory, 12 + 16 * sorted(order).index(b"head") + 8)[0]
    result[head_offset + 8:head_offset + 12] = struct.pack(">L", adjustment)
    open(target, "wb").write(bytes(result))


if __name__ == "__main__":
    main()
