# Sourced by bench/size and tests/pe/check_shipped_installer.sh: the bytes of a
# PE file that lie outside its .rsrc section (code, data, headers: the stub).

KAVRIN_PE_IMAGE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/pe/pe_image.py"

# Bytes of file $1 outside its .rsrc section; nothing, and status 1, when it
# is no readable PE file.
outside_rsrc() { python3 "$KAVRIN_PE_IMAGE" outside-rsrc "$1"; }

# The budget of the shipped i686 installer outside .rsrc, wizard included
# (NSIS's 32-bit stub with plain dialogs is 88,064 bytes): 67 KiB, 688 bytes
# above the 67,920 the installer takes since it is compiled with -Oz, carries
# no .data section and keeps its import tables in .rdata; the aim is 64 KiB
# (bench/size --detail shows where the bytes go).
KAVRIN_STUB_BUDGET=68608
