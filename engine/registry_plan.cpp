/*
 * Builds, without touching the registry, the ordered list of HKLM string values that registration
 * stores: the Uninstall entry's values, the product key's path value and, when asked, the Run
 * value. Each value takes the next slot from NextPlannedValue, which sets its root, key and name
 * and starts fits from whether its texts were composed whole. The Add helpers then fill in the
 * data and clear fits when it does not fit. RootFromName maps root names back to registry roots
 * for the writer.
 */
#include "engine/registry_plan.h"

#include "engine/product_names.h"
#include "platform/join_path.h"
#include "platform/quoted_argument.h"

namespace {

const char kMachine[] = "HKLM";

struct RootName {
    const char* name;
    RegistryRoot root;
};

// Names are tried in this order; a name not listed selects LocalMachine in RootFromName.
const RootName kRootNameTable[] = {
    {"HKCR", RegistryRoot::ClassesRoot}, {"HKCU", RegistryRoot::CurrentUser},   {"HKLM", RegistryRoot::LocalMachine},
    {"HKU", RegistryRoot::Users},        {"HKCC", RegistryRoot::CurrentConfig},
};

// Equal only when both strings end at the same place: "HKU" against "HKUX" stops at the first
// terminator and compares 0 with 'X', giving false.
bool SameBytes(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// A value whose data is `data` as it is; false when the plan was full.
bool Add(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name, const char* data) {
    PlannedValue* value = NextPlannedValue(plan, key, composed, name);
    if (value == nullptr) return false;
    // Once fits is false, the data is never assigned and stays empty from the slot's clear; true
    // still means the slot was taken.
    value->fits = value->fits && value->data.assign(data);
    return true;
}

// A command-line value: folder "\" command, its program path quoted when the
// folder holds a blank.
bool AddCommand(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name, const char* folder,
                const char* command) {
    PlannedValue* value = NextPlannedValue(plan, key, composed, name);
    if (value == nullptr) return false;
    value->fits = value->fits && AppendQuotedCommand(value->data, folder, '\\', command);
    return true;
}

// The Run value is a command line: the program path, always in quotes.
bool AddQuotedProgram(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name,
                      const char* program) {
    PlannedValue* value = NextPlannedValue(plan, key, composed, name);
    if (value == nullptr) return false;
    value->fits = value->fits && AppendQuoted(value->data, program, Quotes::Always);
    return true;
}

NarrowText Text(const char* text) {
    NarrowText out;
    out.assign(text);
    return out;
}

}  // namespace

PlannedValue* NextPlannedValue(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name) {
    // The capacity is the array's length, kMaxPlannedValues (11).
    constexpr int capacity = static_cast<int>(sizeof plan.values / sizeof plan.values[0]);
    // A negative count is treated like a full plan, so the index can never leave the array.
    if (plan.count < 0 || plan.count >= capacity) return nullptr;
    // The slot is counted in before it is filled, and then every field is overwritten because the
    // slot may still hold a previous plan's value.
    PlannedValue& value = plan.values[plan.count++];
    value.rootName = kMachine;
    value.key = key;
    value.name = name;
    value.data.clear();
    value.fits = composed;
    return &value;
}

RegistryRoot RootFromName(const char* rootName) {
    for (const RootName& entry : kRootNameTable) {
        if (SameBytes(rootName, entry.name)) return entry.root;
    }
    return RegistryRoot::LocalMachine;
}

bool PlanRegistration(const InstallManifest& manifest, const ProductSettings& settings, const ProductIdentity& product,
                      const char* installDir, bool runAtStartup, RegistrationPlan& plan) {
    // A reused plan starts empty; its slots are emptied one by one as they are taken.
    plan.count = 0;
    NarrowText u;  // the Uninstall key
    // When the Uninstall key does not fit, its values are still planned, but each is marked as not
    // fitting and is skipped by the writer.
    const bool uFits = JoinPath(kUninstallKeyPrefix936, manifest.ProductDisplayName, u);
    NarrowText program;  // D\kavrin.exe
    const bool programFits = JoinPath(installDir, product.Program936, program);

    // The chain stops at the first value that finds the plan full. There are ten values plus the
    // optional Run value, eleven in all, which is exactly kMaxPlannedValues. DisplayIcon needs
    // both the key and the program path to fit; the product key's value depends only on the
    // program path.
    return Add(plan, u, uFits, kDisplayNameValue936, manifest.ProductDisplayName) &&
           Add(plan, u, uFits, kInstallLocationValue936, installDir) &&
           AddCommand(plan, u, uFits, kUninstallStringValue936, installDir, manifest.UninstallerCommand) &&
           AddCommand(plan, u, uFits, kQuietUninstallStringValue936, installDir, manifest.QuietUninstallerCommand) &&
           Add(plan, u, uFits && programFits, kDisplayIconValue936, program.c_str()) &&
           Add(plan, Text(product.ProductKey936), programFits, product.PathValue936, program.c_str()) &&
           Add(plan, u, uFits, kPublisherValue936, settings.Publisher) &&
           Add(plan, u, uFits, kUrlInfoAboutValue936, settings.WebSiteUrl) &&
           Add(plan, u, uFits, kUrlUpdateInfoValue936, settings.WebSiteUrl) &&
           Add(plan, u, uFits, kHelpLinkValue936, settings.WebSiteUrl) &&
           (!runAtStartup ||
            AddQuotedProgram(plan, Text(kRunKey936), programFits, product.RunValue936, program.c_str()));
}
