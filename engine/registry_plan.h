// What the registration step stores, in its order. Portable: the texts are
// composed here in code page 936 and converted to UTF-16 by the writer.
#pragma once

#include "engine/command_text.h"
#include "engine/install_manifest.h"

struct PlannedValue {
    const char* rootName;  // looked up in the root-name table
    NarrowText key;
    const char* name;
    NarrowText data;
    bool fits;  // false when key or data would not fit 259 bytes: the value is skipped
};

constexpr int kMaxPlannedValues = 11;

struct RegistrationPlan {
    PlannedValue values[kMaxPlannedValues];
    int count = 0;
};

// The product key, its value and the Run value are named by `product`.
// installDir: the final "\" form without trailing separator. The Run value is
// planned only when runAtStartup is set. False when a value found the plan
// full (see NextPlannedValue): the values before it are planned, it is not.
bool PlanRegistration(const InstallManifest& manifest, const ProductSettings& settings, const ProductIdentity& product,
                      const char* installDir, bool runAtStartup, RegistrationPlan& plan);

// The plan's next entry, counted in and emptied, for a value of `name` under
// `key` in HKLM; its `fits` starts as `composed` (false when one of its texts
// did not fit). Null, the plan unchanged, when all kMaxPlannedValues entries
// are taken.
PlannedValue* NextPlannedValue(RegistrationPlan& plan, const NarrowText& key, bool composed, const char* name);

// The registry roots accepted by name, compared byte for byte in this order;
// any other name selects HKEY_LOCAL_MACHINE.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
RegistryRoot RootFromName(const char* rootName);
