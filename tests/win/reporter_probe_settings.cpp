// Settings for the test build of the reporting tool (reporter_probe.exe):
// its collector is the loopback collector of reporter_test, on a fixed port
// because the address is compiled in.
#include "engine/install_manifest.h"

#define KAVRIN_TEXT(x) #x
#define KAVRIN_PORT_TEXT(x) KAVRIN_TEXT(x)

const ProductSettings Settings = {
    "",  // WebSiteUrl
    "",  // Publisher
    "http://127.0.0.1:" KAVRIN_PORT_TEXT(KAVRIN_PROBE_COLLECTOR_PORT) "/collect",
};
