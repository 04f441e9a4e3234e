"""Writes a realistic mixed payload of about 100 MiB, the same bytes on every
run with the same Wine package: programs and libraries (Wine's own 64-bit
Windows DLLs, real PE files), text (logs, configuration, documentation made
from a seeded word stream), and pictures (already-compressed ones, as PNG or
JPEG hold them, as seeded random bytes; uncompressed BMP bitmaps of seeded
gradients with noise).

Usage: make_mixed.py <folder>   (writes <folder>/extra/...; prints one path
per line, relative to <folder>)
"""
import os
import random
import struct
import sys
from pathlib import Path

MIB = 1024 * 1024
PROGRAM_BYTES = 40 * MIB
TEXT_BYTES = 30 * MIB
PACKED_PICTURE_BYTES = 20 * MIB
BITMAP_BYTES = 10 * MIB
WINE_DLLS = Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")

WORDS = ("the network route proxy kavrin client server connection accelerated packet latency "
         "driver service config update user session timeout retry error warning info debug "
         "install folder file registry value key node region game stream video download upload "
         "ok failed started stopped 0 1 2 3 4 5 6 7 8 9 10 100 200 404 500 8080 443 true false").split()


def write(folder, path, data, listed):
    # One folder of its own, beside the shipped payload's items.
    path = "extra/" + path
    target = folder / path
    target.parent.mkdir(parents=True, exist_ok=True)
    # Same content, same file: kept as it is, so builds need not run again.
    if not target.exists() or target.read_bytes() != data:
        target.write_bytes(data)
    listed.append(path)


def programs(folder, listed):
    total = 0
    for dll in sorted(WINE_DLLS.glob("*.dll")):
        if total >= PROGRAM_BYTES:
            break
        data = dll.read_bytes()
        write(folder, f"bin/{dll.name}", data, listed)
        total += len(data)
    if total < PROGRAM_BYTES:
        sys.exit(f"make_mixed.py: only {total} bytes of programs in {WINE_DLLS}")


def texts(folder, listed):
    rng = random.Random(12)
    size = 512 * 1024
    for i in range(TEXT_BYTES // size):
        lines = []
        length = 0
        while length < size:
            line = f"{2026 - i % 3}-{1 + i % 12:02d}-{1 + rng.randrange(28):02d} " + " ".join(
                rng.choice(WORDS) for _ in range(rng.randrange(4, 16)))
            lines.append(line)
            length += len(line) + 2
        kind = ("logs", "config", "doc")[i % 3]
        write(folder, f"{kind}/text{i:03d}.txt", ("\r\n".join(lines)).encode()[:size], listed)


def packed_pictures(folder, listed):
    rng = random.Random(34)
    size = 256 * 1024
    for i in range(PACKED_PICTURE_BYTES // size):
        write(folder, f"skin/picture{i:03d}.png", rng.randbytes(size), listed)


def bitmaps(folder, listed):
    rng = random.Random(56)
    width, height = 512, 512
    row = width * 3
    for i in range(BITMAP_BYTES // (row * height)):
        header = b"BM" + struct.pack("<IHHI", 54 + row * height, 0, 0, 54)
        header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 2835, 2835, 0, 0)
        pixels = bytearray(row * height)
        for y in range(height):
            for x in range(width):
                at = y * row + x * 3
                noise = rng.randrange(4)
                pixels[at] = (x + i * 7) // 2 % 256
                pixels[at + 1] = (y + noise) % 256
                pixels[at + 2] = (x + y) // 4 % 256
        write(folder, f"skin/bitmap{i:03d}.bmp", header + bytes(pixels), listed)


def main():
    folder = Path(sys.argv[1])
    listed = []
    programs(folder, listed)
    texts(folder, listed)
    packed_pictures(folder, listed)
    bitmaps(folder, listed)
    print("\n".join(listed))


if __name__ == "__main__":
    main()
