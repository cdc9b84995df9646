#!/usr/bin/python3
"""Writes the crafted pictures that a hostile peer sends as a photo, for the
picture check's fuzz seeds (fuzz/corpus/picture_check/) and for the tests and
the benchmark that read them from there. Each is small on disk and costly to
decode; none comes from anywhere else.

Usage: make_picture_seeds.py [FOLDER]   (default: fuzz/corpus/picture_check)
  scans-10686.jpg  a progressive 2048 x 2048 JPEG of 10,686 scans (about
                   200 KB): every scan but the first is a few bytes that
                   still make the decoder pass over every block
  scans-20.jpg     the same picture with 20 scans, the most a photo may have
  flat-2048.png    a 2048 x 2048 PNG of one colour
  flat-2048.gif    a 2048 x 2048 GIF of one colour
  frames-2048.gif  a 2048 x 2048 GIF of 40 frames of one colour each
"""
import os
import struct
import sys
import zlib

SIDE = 2048


class Bits:
    """Entropy-coded bytes of a JPEG scan: a 0xFF byte is followed by 0x00."""

    def __init__(self):
        self.out = bytearray()
        self.value = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.value = (self.value << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.value)
                if self.value == 0xFF:
                    self.out.append(0)
                self.value = 0
                self.count = 0

    def close(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def huffman_table(table_class, symbol):
    # One symbol with the one-bit code "0".
    return bytes([table_class << 4]) + bytes([1] + [0] * 15) + bytes([symbol])


def progressive_jpeg(scans):
    blocks = (SIDE // 8) * (SIDE // 8)
    out = bytearray(b"\xFF\xD8")
    out += segment(0xDB, bytes([0]) + bytes([1] * 64))
    out += segment(0xC2, bytes([8]) + struct.pack(">HH", SIDE, SIDE) + bytes([1, 1, 0x11, 0]))
    # DC: category 0 (no change); AC: an end-of-band run of 2^14 + 14 bits.
    out += segment(0xC4, huffman_table(0, 0x00) + huffman_table(1, 0xE0))
    # The first scan sets every block's DC value, one bit each.
    out += segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0x00]))
    bits = Bits()
    for _ in range(blocks):
        bits.put(0, 1)
    out += bits.close()
    # Each further scan: all 63 AC coefficients of every block left at zero,
    # in three end-of-band runs of 32,767 blocks.
    bits = Bits()
    runs = 0
    while runs * 32767 < blocks:
        bits.put(0, 1)
        bits.put(0x3FFF, 14)
        runs += 1
    ac = segment(0xDA, bytes([1, 1, 0x00, 1, 63, 0x00])) + bits.close()
    for _ in range(scans - 1):
        out += ac
    out += b"\xFF\xD9"
    return bytes(out)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def flat_png():
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)
    row = b"\x00" + b"\x40\x80\xc0" * SIDE
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(row * SIDE, 9)) + png_chunk(b"IEND", b""))


def lzw(pixels, count, minimum=2):
    """GIF's variable-length LZW of count pixels of one index."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    out = bytearray()
    value = bits = 0

    def put(code, width):
        nonlocal value, bits
        value |= code << bits
        bits += width
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8

    # Strings are keyed by the code of their prefix and their last index.
    table = {}
    width = minimum + 1
    following = end + 1
    put(clear, width)
    current = pixels
    for _ in range(count - 1):
        key = (current, pixels)
        if key in table:
            current = table[key]
            continue
        put(current, width)
        if following < 4096:
            table[key] = following
            following += 1
            if following > (1 << width) and width < 12:
                width += 1
        else:
            put(clear, width)
            table = {}
            width = minimum + 1
            following = end + 1
        current = pixels
    put(current, width)
    put(end, width)
    if bits:
        out.append(value & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        piece = out[i:i + 255]
        blocks += bytes([len(piece)]) + piece
    return bytes([minimum]) + bytes(blocks) + b"\x00"


def gif(frames):
    out = bytearray(b"GIF89a" + struct.pack("<HH", SIDE, SIDE) + bytes([0xF1, 0, 0]))
    out += bytes([0x40, 0x80, 0xC0, 0xC0, 0x80, 0x40, 0, 0, 0, 255, 255, 255])
    if frames > 1:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    pictures = [lzw(index, SIDE * SIDE) for index in range(min(frames, 2))]
    for i in range(frames):
        out += b"\x21\xF9\x04\x04" + struct.pack("<H", 10) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHH", 0, 0, SIDE, SIDE) + b"\x00"
        out += pictures[i % 2]
    out += b"\x3B"
    return bytes(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "picture_check")
    files = {
        "scans-10686.jpg": progressive_jpeg(10686),
        "scans-20.jpg": progressive_jpeg(20),
        "flat-2048.png": flat_png(),
        "flat-2048.gif": gif(1),
        "frames-2048.gif": gif(40),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print("%s %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
