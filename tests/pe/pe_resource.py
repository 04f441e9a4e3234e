#!/usr/bin/env python3
"""Finds one resource in a PE file by its type name and integer id (first
language), straight from the file's resource directory.

  pe_resource.py <exe> <TYPE> <id> --extract <out>   writes its bytes to <out>
  pe_resource.py <exe> <TYPE> <id> --where           prints "<file offset> <size>"

Exit status 1 when the file has no such resource.
"""
import struct
import sys


def resource(data, type_name, res_id):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            s = table + 40 * i
            vsize, vaddr, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rva - vaddr + rawptr
        raise ValueError("RVA %#x outside every section" % rva)

    base = offset(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", data, at)[0]
                name = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, target

    def child(directory, wanted):
        for name, target in entries(directory):
            if name == wanted and target & 0x80000000:
                return target & 0x7FFFFFFF
        return None

    by_type = child(0, type_name)
    by_id = child(by_type, res_id) if by_type is not None else None
    if by_id is None:
        return None
    _, leaf = next(entries(by_id))
    rva, size = struct.unpack_from("<II", data, base + leaf)
    return offset(rva), size


def main():
    exe, type_name, res_id, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    with open(exe, "rb") as f:
        data = f.read()
    found = resource(data, type_name, res_id)
    if found is None:
        print("%s: no resource %s %d" % (exe, type_name, res_id), file=sys.stderr)
        return 1
    at, size = found
    if mode == "--where":
        print(at, size)
    else:
        with open(sys.argv[5], "wb") as out:
            out.write(data[at:at + size])
    return 0


if __name__ == "__main__":
    sys.exit(main())
