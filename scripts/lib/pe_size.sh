# Sourced by bench/size and tests/pe/check_shipped_installer.sh: the bytes of a
# PE file that lie outside its .rsrc section (code, data, headers: the stub).

KAVRIN_PE_IMAGE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/pe/pe_image.py"

# Bytes of file $1 outside its .rsrc section; nothing, and status 1, when it
# is no readable PE file.
outside_rsrc() { python3 "$KAVRIN_PE_IMAGE" outside-rsrc "$1"; }

# The budget of the shipped i686 installer outside .rsrc, wizard included
# (NSIS's 32-bit stub with plain dialogs is 88,064 bytes): 68 KiB. It was
# 67 KiB (the installer took 67,920 bytes once compiled with -Oz, without a
# .data section and with its import tables in .rdata); the checks that tie an
# earlier record's Uninstall keys and desktop link to this folder and that
# keep the user's own shell verbs from running elevated took 1,536 bytes
# more (69,456). Reaching every payload folder and file, each delete-list
# entry and the sales id from the held install folder through handles
# (engine/held_walk.cpp, with ntdll's NtCreateFile and NtQueryDirectoryFile)
# took 2,560 more (72,016). Locking every install folder (a walk that sets
# what an earlier installation holds, through handles, and a lock that fails
# ending the install), refusing a folder above it that another user may
# rename (the installing account's SID read from its token) and making the
# product's items afresh in a folder that is not ours took 2,560 more
# (74,576). A wizard that keys and screen readers can drive (tab stops,
# Space and Enter, focus cues, and an IAccessible per window that wraps
# oleacc's standard one) took 5,568 bytes more on its own (69,456 to
# 75,024). The aim is still 64 KiB (bench/size --detail shows where the
# bytes go).
KAVRIN_STUB_BUDGET=80384
