#!/usr/bin/env python3
"""Where the bytes of a linked PE image go, from its unstripped copy and the
linker's map (bench/size --detail).

  link_detail.py <unstripped.exe> <link.map> [functions]

Prints each section's size, the bytes each input file put into the sections
(the link-time optimised code shows as one input, "(optimised program)"),
and the largest functions and data objects of .text, .rdata and .data by
the distance to the next symbol (default: the 40 largest of each)."""
import collections
import re
import subprocess
import sys

exe, map_path = sys.argv[1], sys.argv[2]
top = int(sys.argv[3]) if len(sys.argv) > 3 else 40
objdump = "i686-w64-mingw32-objdump"
nm = "i686-w64-mingw32-nm"

sections = {}
for line in subprocess.run([objdump, "-h", exe], capture_output=True, text=True, check=True).stdout.splitlines():
    m = re.match(r"\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)", line)
    if m and not m.group(1).startswith(".debug"):
        sections[m.group(1)] = (int(m.group(3), 16), int(m.group(2), 16))
print("== sections (bytes)")
for name, (_, size) in sections.items():
    print(f"{size:8}  {name}")

# Input sections in the map: " .text$name  0xADDR  0xSIZE  file", the file
# sometimes on the next line after a long section name.
def short(path):
    # One line per import library, not one per imported function.
    path = re.sub(r"^.*/lib(\w+)\.a\(lib\w+?[sth]\d*\.o\)$", r"imports from \1", path)
    path = re.sub(r".*/tmp/\S+\.ltrans\d*\.ltrans\.o$", "(optimised program)", path)
    path = re.sub(r"^dll$", "(the linker: relocations)", path)
    path = re.sub(r"^/usr/\S*/(lib[^/]+\.a\(.*\))$", r"\1", path)
    return re.sub(r"^/usr/\S*/([^/]+\.o)$", r"\1", path)

per_input = collections.Counter()
pending = None
for line in open(map_path, errors="replace"):
    if line.startswith("Cross Reference Table"):
        break
    m = re.match(r"^ (\.[^\s]+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)", line)
    if not m:
        m2 = re.match(r"^ (\.[^\s]+)\s*$", line)
        if m2:
            pending = m2.group(1)
            continue
        m3 = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+)", line)
        if not (m3 and pending):
            pending = None
            continue
        name, address, size, source = pending, m3.group(1), m3.group(2), m3.group(3)
        pending = None
    else:
        name, address, size, source = m.groups()
    output = name.split("$")[0]
    if int(size, 16) == 0 or int(address, 16) == 0 or output.startswith(".debug") or output == ".rsrc":
        continue
    per_input[(output if output in sections else name, short(source))] += int(size, 16)
print("\n== bytes by input file and section")
for (section, source), size in sorted(per_input.items(), key=lambda item: -item[1]):
    print(f"{size:8}  {section:10} {source}")

symbols = []
for line in subprocess.run([nm, "-n", "-C", exe], capture_output=True, text=True, check=True).stdout.splitlines():
    parts = line.split(" ", 2)
    if len(parts) == 3 and re.fullmatch(r"[0-9a-f]{8}", parts[0]):
        symbols.append((int(parts[0], 16), parts[2]))
for section in (".text", ".rdata", ".data"):
    if section not in sections:
        continue
    start, size = sections[section]
    inside = [s for s in symbols if start <= s[0] < start + size]
    sized = []
    for i, (address, name) in enumerate(inside):
        end = inside[i + 1][0] if i + 1 < len(inside) else start + size
        if end > address:
            sized.append((end - address, name))
    sized.sort(reverse=True)
    print(f"\n== {section}: the {min(top, len(sized))} largest of {len(sized)} symbols (bytes to the next symbol)")
    for size, name in sized[:top]:
        print(f"{size:8}  {name[:110]}")
