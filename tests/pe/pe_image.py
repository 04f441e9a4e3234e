#!/usr/bin/env python3
"""Reads the facts the build and its checks need from a PE file (PE32 or
PE32+), straight from its headers, section table, import table and resource
directory. Standard library only.

  pe_image.py headers <exe>        "machine 014c", "magic 010b", "subsystem 2"
                                   (hexadecimal, hexadecimal, decimal)
  pe_image.py outside-rsrc <exe>   bytes of the file outside its .rsrc section
                                   (code, data, headers: the stub)
  pe_image.py imports <exe>        one "<dll> <function>" line per imported
                                   function, "#<n>" for one imported by ordinal;
                                   a DLL imported without functions: "<dll>"
  pe_image.py iat <exe>            the section that holds the import address
                                   table and whether the loaded program can
                                   write it: ".rdata read-only", ".idata writable"
  pe_image.py resource <exe> <TYPE> <id> --where          "<file offset> <size>"
  pe_image.py resource <exe> <TYPE> <id> --extract <out>  its bytes into <out>

A resource is found by its type (a name such as EXE, or a number such as 24
for the application manifest) and integer id, first language.
Exit status 1 when the file is no PE image or has no such resource.
"""
import struct
import sys


class NotAnImage(Exception):
    pass


class PeImage:
    def __init__(self, data):
        self.data = data
        if len(data) < 0x40 or data[:2] != b"MZ":
            raise NotAnImage("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise NotAnImage("no PE signature")
        self.machine, self.section_count = struct.unpack_from("<HH", data, pe + 4)
        optional_size = self.u16(pe + 20)
        optional = pe + 24
        self.magic = self.u16(optional)
        if self.magic == 0x10B:    # PE32
            directories = optional + 96
        elif self.magic == 0x20B:  # PE32+
            directories = optional + 112
        else:
            raise NotAnImage("optional header magic %#x" % self.magic)
        self.subsystem = self.u16(optional + 68)
        self.directory_count = self.u32(directories - 4)
        self.directories = directories
        table = optional + optional_size
        # (name, virtual size, virtual address, raw size, raw pointer)
        self.sections = []
        self.section_flags = []  # Characteristics, in the order of `sections`
        for i in range(self.section_count):
            s = table + 40 * i
            name = data[s:s + 8].rstrip(b"\0").decode("latin-1")
            self.sections.append((name,) + struct.unpack_from("<IIII", data, s + 8))
            self.section_flags.append(self.u32(s + 36))

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def directory(self, index):
        """(RVA, size) of data directory `index`; (0, 0) when absent."""
        if index >= self.directory_count:
            return 0, 0
        return struct.unpack_from("<II", self.data, self.directories + 8 * index)

    def offset(self, rva):
        for _, vsize, vaddr, rawsize, rawptr in self.sections:
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rva - vaddr + rawptr
        raise NotAnImage("RVA %#x outside every section" % rva)

    def iat_section(self):
        """(name, writable) of the section holding the import address table
        (data directory 12); None when the image names none."""
        rva, size = self.directory(12)
        if size == 0:
            return None
        for (name, vsize, vaddr, rawsize, _), flags in zip(self.sections, self.section_flags):
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return name, bool(flags & 0x80000000)  # IMAGE_SCN_MEM_WRITE
        raise NotAnImage("import address table at RVA %#x outside every section" % rva)

    def c_string(self, rva):
        at = self.offset(rva)
        end = self.data.index(b"\0", at)
        return self.data[at:end].decode("latin-1")

    def outside_rsrc(self):
        """Bytes of the file outside its .rsrc section's raw data."""
        rsrc = sum(rawsize for name, _, _, rawsize, _ in self.sections if name == ".rsrc")
        return len(self.data) - rsrc

    def imports(self):
        """[(dll, [function or "#ordinal", ...]), ...] in table order."""
        rva, _ = self.directory(1)
        found = []
        if rva == 0:
            return found
        pointer_size, ordinal_flag = (4, 1 << 31) if self.magic == 0x10B else (8, 1 << 63)
        at = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                return found
            functions = []
            entry = self.offset(lookup or thunks)
            while True:
                value = int.from_bytes(self.data[entry:entry + pointer_size], "little")
                if value == 0:
                    break
                if value & ordinal_flag:
                    functions.append("#%d" % (value & 0xFFFF))
                else:
                    functions.append(self.c_string((value & 0x7FFFFFFF) + 2))  # after the hint
                entry += pointer_size
            found.append((self.c_string(name), functions))
            at += 20

    def resource(self, type_name, res_id):
        """(file offset, size) of resource type_name/res_id, or None."""
        rva, _ = self.directory(2)
        if rva == 0:
            return None
        base = self.offset(rva)
        data = self.data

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
        return self.offset(rva), size


def load(path):
    with open(path, "rb") as f:
        return PeImage(f.read())


def main(argv):
    usage = __doc__.split("\n\n")[1]
    if len(argv) < 3:
        print(usage, file=sys.stderr)
        return 2
    command, exe = argv[1], argv[2]
    if command not in ("headers", "outside-rsrc", "imports", "iat", "resource"):
        print(usage, file=sys.stderr)
        return 2
    try:
        image = load(exe)
        if command == "headers" and len(argv) == 3:
            print("machine %04x" % image.machine)
            print("magic %04x" % image.magic)
            print("subsystem %d" % image.subsystem)
        elif command == "outside-rsrc" and len(argv) == 3:
            print(image.outside_rsrc())
        elif command == "iat" and len(argv) == 3:
            found = image.iat_section()
            if found is None:
                print("%s: no import address table" % exe, file=sys.stderr)
                return 1
            print(found[0], "writable" if found[1] else "read-only")
        elif command == "imports" and len(argv) == 3:
            for dll, functions in image.imports():
                if not functions:
                    print(dll)
                for function in functions:
                    print(dll, function)
        elif command == "resource" and len(argv) >= 6 and argv[5] in ("--where", "--extract"):
            type_name, res_id, mode = argv[3], int(argv[4]), argv[5]
            found = image.resource(int(type_name) if type_name.isdigit() else type_name, res_id)
            if found is None:
                print("%s: no resource %s %d" % (exe, type_name, res_id), file=sys.stderr)
                return 1
            at, size = found
            if mode == "--where":
                print(at, size)
            elif len(argv) == 7:
                with open(argv[6], "wb") as out:
                    out.write(image.data[at:at + size])
            else:
                print(usage, file=sys.stderr)
                return 2
        else:
            print(usage, file=sys.stderr)
            return 2
    except OSError as e:
        print("%s: %s" % (exe, e.strerror), file=sys.stderr)
        return 1
    except (NotAnImage, struct.error, ValueError) as e:
        print("%s: not a readable PE image: %s" % (exe, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
