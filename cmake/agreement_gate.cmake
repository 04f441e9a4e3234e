# Writes the definition of kAgreementViewer (wizard/agreement_gate.h) for one
# compiled manifest: CreateAgreementViewer when both protocol page values of
# the manifest are non-empty, null otherwise.
#
#   cmake -DMANIFEST_SOURCE=<manifest_data.cpp> -DOUTPUT=<file.cpp> -P agreement_gate.cmake
#
# Reads the manifest compiler's output, not the TOML file: the compiler is
# the one parser of the manifest. A line it no longer writes is an error.
file(STRINGS "${MANIFEST_SOURCE}" url REGEX "// ProtocolPageUrl$")
file(STRINGS "${MANIFEST_SOURCE}" aux REGEX "// ProtocolPageAux$")
if(NOT url OR NOT aux)
  message(FATAL_ERROR "agreement_gate.cmake: no ProtocolPageUrl or ProtocolPageAux line in ${MANIFEST_SOURCE}")
endif()
if(url MATCHES "^ *u\"\", *//" OR aux MATCHES "^ *u\"\", *//")
  set(factory "nullptr")
  set(why "the manifest never gates the welcome page: no viewer in this build")
else()
  set(factory "CreateAgreementViewer")
  set(why "both protocol page values are set: the welcome page opens gated")
endif()
set(text "// Generated from ${MANIFEST_SOURCE}; do not edit.\n// ${why}\n#include \"wizard/agreement_gate.h\"\n\nconst AgreementViewerFactory kAgreementViewer = ${factory};\n")
file(WRITE "${OUTPUT}" "${text}")
