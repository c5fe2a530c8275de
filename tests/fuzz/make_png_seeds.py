#!/usr/bin/env python3
"""Writes the seed corpus of the PNG text reader's fuzzer: small PNGs with
the view text in each kind of text chunk, and a few damaged ones. Run from
the repository root."""
import os
import struct
import zlib

OUT = "tests/data/png_text_corpus"
TEXT = b"Spirelle view 1\nkind TfrmManderu\nsize 4 4\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(*chunks, w=4, h=4):
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
    data = chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(w) for _ in range(h))))
    return b"\x89PNG\r\n\x1a\n" + header + b"".join(chunks) + data + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "text.png": png(chunk(b"tEXt", b"Spirelle-View\0" + TEXT)),
        "ztxt.png": png(chunk(b"zTXt", b"Spirelle-View\0\0" + zlib.compress(TEXT))),
        "itxt.png": png(chunk(b"iTXt", b"Spirelle-View\0\0\0en\0\0" + TEXT)),
        "itxt_z.png": png(chunk(b"iTXt", b"Spirelle-View\0\1\0\0\0" + zlib.compress(TEXT))),
        "other_key.png": png(chunk(b"tEXt", b"Comment\0hello")),
        "large.png": png(w=16000, h=16000),
        "cut.png": png(chunk(b"zTXt", b"Spirelle-View\0\0" + zlib.compress(TEXT)))[:60],
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
