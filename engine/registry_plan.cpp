#include "registry_plan.h"

#include "engine/product_names.h"
#include "platform/join_path.h"

namespace {

const char kMachine[] = "HKLM";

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
    const bool programFits = JoinPath(installDir, kProductProgram936, program);

    Add(plan, u, uFits, kDisplayNameValue936, manifest.ProductDisplayName);
    Add(plan, u, uFits, kInstallLocationValue936, installDir);
    PlannedValue& uninstall = Next(plan, u, uFits, kUninstallStringValue936);
    uninstall.fits = uninstall.fits && AppendQuotedCommand(uninstall.data, installDir, '\\', manifest.UninstallerCommand);
    PlannedValue& quiet = Next(plan, u, uFits, kQuietUninstallStringValue936);
    quiet.fits = quiet.fits && AppendQuotedCommand(quiet.data, installDir, '\\', manifest.QuietUninstallerCommand);
    Add(plan, u, uFits && programFits, kDisplayIconValue936, program.c_str());
    Add(plan, Text(kProductKey936), programFits, kProductPathValue936, program.c_str());
    Add(plan, u, uFits, kPublisherValue936, settings.Publisher);
    Add(plan, u, uFits, kUrlInfoAboutValue936, settings.WebSiteUrl);
    Add(plan, u, uFits, kUrlUpdateInfoValue936, settings.WebSiteUrl);
    Add(plan, u, uFits, kHelpLinkValue936, settings.WebSiteUrl);
    if (runAtStartup) {
        // The Run value is a command line: the program path in quotes.
        PlannedValue& run = Next(plan, Text(kRunKey936), programFits, kRunValue936);
        run.fits = run.fits && run.data.push_back('"') && run.data.append(program.c_str()) && run.data.push_back('"');
    }
}
