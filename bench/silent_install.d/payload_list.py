"""Lists the payload an installer build carries, one line per entry:
<path in the install folder>TAB<source file> (the source is empty for an
entry declared without content, installed as an empty file).

The paths come from the manifest's [tables] payload array; the sources from
the payload.rc the manifest compiler wrote for the same manifest, where entry
i is resource 5000 + i. The two are checked against each other, so the list
is exactly what that installer build installs.

Usage: payload_list.py MANIFEST PAYLOAD_RC
"""
import re
import sys
import tomllib

PAYLOAD_FIRST_ID = 5000


def fail(message):
    sys.exit(f"payload_list.py: {message}")


def manifest_entries(manifest_path):
    """(path, has_content) per payload entry, in manifest order."""
    with open(manifest_path, "rb") as f:
        manifest = tomllib.load(f)
    entries = []
    for i, entry in enumerate(manifest["tables"]["payload"]):
        if isinstance(entry, str):
            entries.append((entry, True))
        elif isinstance(entry, dict) and isinstance(entry.get("path"), str):
            entries.append((entry["path"], entry.get("content", True) is not False))
        else:
            fail(f"{manifest_path}: payload entry {i} is neither a path nor a table with a path")
    return entries


def rc_sources(rc_path):
    """Resource id -> source file, from windres lines <id> IKV "<source>"
    (the wizard's picture lines, <id> PNG "<file>", are not the payload's)."""
    sources = {}
    line_form = re.compile(r'^(\d+) IKV "((?:[^"\\]|\\\\|"")*)"$')
    picture_form = re.compile(r'^\d+ PNG "')
    with open(rc_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or picture_form.match(line):
                continue
            match = line_form.match(line)
            if match is None:
                fail(f"{rc_path}:{number}: not a payload resource line: {line}")
            sources[int(match.group(1))] = match.group(2).replace("\\\\", "\\").replace('""', '"')
    return sources


def main():
    if len(sys.argv) != 3:
        fail("usage: payload_list.py MANIFEST PAYLOAD_RC")
    manifest_path, rc_path = sys.argv[1], sys.argv[2]
    entries = manifest_entries(manifest_path)
    sources = rc_sources(rc_path)
    for i, (path, has_content) in enumerate(entries):
        resource = PAYLOAD_FIRST_ID + i
        if "\t" in path or "\n" in path:
            fail(f"payload entry {i} ({path!r}) holds a tab or line break")
        if has_content != (resource in sources):
            fail(f"payload entry {i} ({path}) and resource {resource} of {rc_path} disagree: "
                 "is payload.rc older than the manifest?")
        print(f"{path}\t{sources.get(resource, '')}")
    extra = sorted(set(sources) - {PAYLOAD_FIRST_ID + i for i in range(len(entries))})
    if extra:
        fail(f"{rc_path} has resources {extra} beyond the manifest's {len(entries)} payload entries")


main()
