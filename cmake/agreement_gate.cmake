# Writes the definition of AgreementGate (wizard/agreement_gate.h) for one
# compiled manifest: CreateAgreementViewer when both protocol page values of
# the manifest are non-empty, null otherwise.
#
#   cmake -DMANIFEST_SOURCE=<manifest_data.cpp> -DOUTPUT=<file.cpp>
#         -DLINK_FLAGS_OUTPUT=<file.rsp> "-DWHOLE_PROGRAM_FLAGS=<flags>"
#         -P agreement_gate.cmake
#
# LINK_FLAGS_OUTPUT receives the link's optimisation flags: the whole-program
# pass (WHOLE_PROGRAM_FLAGS, the root's KAVRIN_WHOLE_PROGRAM_LINK, as one
# partition) for an installer without the viewer; plain linking for one
# with it, because GCC 12's link-time optimiser stops with an internal error
# (binds_to_current_def_p) on the viewer's code joined with the options
# page's. The whole program is optimised as one partition: split in two (as
# GCC chooses for the 32-bit installers with a payload decoder), the same
# internal error stops it on the dialogs' code.
#
# Reads the manifest compiler's output, not the TOML file: the compiler is
# the one parser of the manifest. A line it no longer writes is an error.
file(STRINGS "${MANIFEST_SOURCE}" url REGEX "// ProtocolPageUrl$")
file(STRINGS "${MANIFEST_SOURCE}" aux REGEX "// ProtocolPageAux$")
if(NOT WHOLE_PROGRAM_FLAGS)
  message(FATAL_ERROR "agreement_gate.cmake: WHOLE_PROGRAM_FLAGS is not set")
endif()
if(NOT url OR NOT aux)
  message(FATAL_ERROR "agreement_gate.cmake: no ProtocolPageUrl or ProtocolPageAux line in ${MANIFEST_SOURCE}")
endif()
if(url MATCHES "^ *u\"\", *//" OR aux MATCHES "^ *u\"\", *//")
  set(factory "nullptr")
  set(why "the manifest never gates the welcome page: no viewer in this build")
  string(REPLACE ";" " " link_flags "${WHOLE_PROGRAM_FLAGS} -flto-partition=one")
else()
  set(factory "CreateAgreementViewer")
  set(why "both protocol page values are set: the welcome page opens gated")
  set(link_flags "-fno-lto")
endif()
file(WRITE "${LINK_FLAGS_OUTPUT}" "${link_flags}\n")
set(text "// Generated from ${MANIFEST_SOURCE}; do not edit.\n// ${why}\n#include \"wizard/agreement_gate.h\"\n\nconst AgreementViewerFactory AgreementGate = ${factory};\n")
file(WRITE "${OUTPUT}" "${text}")
