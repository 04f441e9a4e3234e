#include "registry_plan.h"

#include "platform/join_path.h"

const char kUninstallKeyPrefix936[] = KAVRIN_UNINSTALL_KEY_PREFIX;
const char kProductKey936[] = "SOFTWARE\\tovel\\kavrin";
const char kRunKey936[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";

namespace {

const char kMachine[] = "HKLM";
const char kProgramName[] = "kavrin.exe";

struct RootName {
    const char* name;
    RegistryRoot root;
};

const RootName kRootNameTable[] = {
    {"HKCR", RegistryRoot::ClassesRoot}, {"HKCU", RegistryRoot::CurrentUser}, {"HKLM", RegistryRoot::LocalMachine},
    {"HKU", RegistryRoot::Users},        {"HKCC", RegistryRoot::CurrentConfig},
};

bool SameBytes(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Appends a value; `composed` is false when one of its texts did not fit.
PlannedValue& Next(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name) {
    PlannedValue& value = plan.values[plan.count++];
    value.rootName = kMachine;
    value.key = key;
    value.name = name;
    value.data.clear();
    value.fits = composed;
    return value;
}

void Add(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name, const char* data) {
    PlannedValue& value = Next(plan, key, composed, name);
    value.fits = value.fits && value.data.assign(data);
}

NarrowText Text(const char* text) {
    NarrowText out;
    out.assign(text);
    return out;
}

}  // namespace

RegistryRoot RootFromName(const char* rootName) {
    for (const RootName& entry : kRootNameTable) {
        if (SameBytes(rootName, entry.name)) return entry.root;
    }
    return RegistryRoot::LocalMachine;
}

void PlanRegistration(const InstallManifest& manifest, const ProductSettings& settings, const char* installDir,
                      bool runAtStartup, RegistrationPlan& plan) {
    plan.count = 0;
    NarrowText u;  // the Uninstall key
    const bool uFits = u.assign(kUninstallKeyPrefix936) && u.append(manifest.ProductDisplayName);
    NarrowText program;  // D\kavrin.exe
    const bool programFits = JoinPath(installDir, kProgramName, program);

    Add(plan, u, uFits, "DisplayName", manifest.ProductDisplayName);
    Add(plan, u, uFits, "InstallLocation", installDir);
    PlannedValue& uninstall = Next(plan, u, uFits, "UninstallString");
    uninstall.fits = uninstall.fits && AppendQuotedCommand(uninstall.data, installDir, '\\', manifest.UninstallerCommand);
    PlannedValue& quiet = Next(plan, u, uFits, "QuietUninstallString");
    quiet.fits = quiet.fits && AppendQuotedCommand(quiet.data, installDir, '\\', manifest.QuietUninstallerCommand);
    Add(plan, u, uFits && programFits, "DisplayIcon", program.c_str());
    Add(plan, Text(kProductKey936), programFits, "path", program.c_str());
    Add(plan, u, uFits, "Publisher", settings.Publisher);
    Add(plan, u, uFits, "URLInfoAbout", settings.WebSiteUrl);
    Add(plan, u, uFits, "URLUpdateInfo", settings.WebSiteUrl);
    Add(plan, u, uFits, "HelpLink", settings.WebSiteUrl);
    if (runAtStartup) {
        // The Run value is a command line: the program path in quotes.
        PlannedValue& run = Next(plan, Text(kRunKey936), programFits, "kavrin");
        run.fits = run.fits && run.data.push_back('"') && run.data.append(program.c_str()) && run.data.push_back('"');
    }
}
