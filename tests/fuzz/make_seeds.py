#!/usr/bin/env python3
"""Writes the seed corpus of small BMP files for the BMP reader's fuzzer:
every depth the reader takes, both row orders, the old core header, bit
fields, and a few damaged files. Run from the repository root."""
import os
import struct

OUT = "tests/data/bmp_corpus"


def pixels(w, h):
    return [[((x * 53 + y * 97) & 0xFF, (x * 13) & 0xFF, (y * 29) & 0xFF) for x in range(w)] for y in range(h)]


def row_bytes(w, bpp):
    return ((w * bpp + 31) // 32) * 4


def encode_rows(px, bpp, top_down, palette=None, masks=None):
    h = len(px)
    w = len(px[0])
    rows = []
    order = range(h) if top_down else range(h - 1, -1, -1)
    for y in order:
        bits = bytearray()
        if bpp == 24:
            for r, g, b in px[y]:
                bits += bytes((b, g, r))
        elif bpp == 32:
            for r, g, b in px[y]:
                if masks:
                    v = ((r >> 0) << masks[0]) | (g << masks[1]) | (b << masks[2])
                    bits += struct.pack("<I", v)
                else:
                    bits += bytes((b, g, r, 0))
        elif bpp == 16:
            for r, g, b in px[y]:
                if masks == "565":
                    v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                else:
                    v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
                bits += struct.pack("<H", v)
        else:
            per = 8 // bpp
            acc = 0
            n = 0
            for x, (r, g, b) in enumerate(px[y]):
                idx = (r + g + b) % (1 << bpp)
                acc = (acc << bpp) | idx
                n += 1
                if n == per:
                    bits.append(acc)
                    acc = 0
                    n = 0
            if n:
                bits.append(acc << (bpp * (per - n)))
        bits += b"\0" * (row_bytes(w, bpp) - len(bits))
        rows.append(bytes(bits))
    return b"".join(rows)


def bmp(w, h, bpp, top_down=False, compression=0, masks=None, core=False, colours=None):
    px = pixels(w, h)
    data = encode_rows(px, bpp, top_down, masks=masks)
    palette = b""
    if bpp <= 8:
        n = colours or (1 << bpp)
        for i in range(n):
            c = (i * 255 // max(1, n - 1))
            palette += bytes((c, 255 - c, (c * 3) & 0xFF)) + (b"" if core else b"\0")
    if core:
        header = struct.pack("<IHHHH", 12, w, h, 1, bpp)
    else:
        header = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bpp, compression, len(data), 2835, 2835,
                             colours or 0, 0)
    extra = b""
    if compression == 3:
        if bpp == 16:
            extra = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
        else:
            extra = struct.pack("<III", 0xFF << masks[0], 0xFF << masks[1], 0xFF << masks[2])
    offset = 14 + len(header) + len(extra) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + extra + palette + data


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    for top in (False, True):
        o = "td" if top else "bu"
        files[f"rgb24_{o}.bmp"] = bmp(5, 3, 24, top)
        files[f"rgb32_{o}.bmp"] = bmp(4, 3, 32, top)
        files[f"rgb555_{o}.bmp"] = bmp(5, 2, 16, top)
        files[f"rgb565_bitfields_{o}.bmp"] = bmp(3, 3, 16, top, compression=3, masks="565")
        files[f"bgr32_bitfields_{o}.bmp"] = bmp(3, 2, 32, top, compression=3, masks=(0, 8, 16))
        files[f"pal8_{o}.bmp"] = bmp(7, 3, 8, top, colours=200)
        files[f"pal4_{o}.bmp"] = bmp(9, 2, 4, top)
        files[f"mono_{o}.bmp"] = bmp(11, 3, 1, top)
    files["core24.bmp"] = bmp(4, 2, 24, core=True)
    files["core8.bmp"] = bmp(4, 2, 8, core=True)
    whole = files["rgb24_bu.bmp"]
    files["truncated.bmp"] = whole[: len(whole) - 7]
    files["header_only.bmp"] = whole[:54]
    huge = bytearray(whole)
    struct.pack_into("<ii", huge, 18, 100000, 100000)
    files["huge_claim.bmp"] = bytes(huge)
    files["rle8.bmp"] = bmp(4, 2, 8)[:30] + struct.pack("<I", 1) + bmp(4, 2, 8)[34:]
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
