/*
 * Carries out the registration plan on Windows. RegisterProduct builds the plan from the manifest,
 * settings and product identity, and converts each planned key, name and data from code page 936
 * to UTF-16. It hands each value to WriteRegistryString, which creates the key and stores one
 * REG_SZ value. Values marked as not fitting, or whose conversion fails, are logged and skipped,
 * so later values are still written. Every write appends its outcome, the data and its length to
 * the install log.
 */
#include "engine/registry_plan_win.h"

#include <windows.h>

#include "engine/install_dir_win.h"
#include "engine/install_log.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/registry_plan.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"

namespace {

constexpr int kValueUnits = 300;  // UTF-16 units of a key path or value, terminator included

// LocalMachine, and any value outside the enumeration, falls through to HKEY_LOCAL_MACHINE.
HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryRoot::Users:
            return HKEY_USERS;
        case RegistryRoot::CurrentConfig:
            return HKEY_CURRENT_CONFIG;
        case RegistryRoot::LocalMachine:
            break;
    }
    return HKEY_LOCAL_MACHINE;
}

}  // namespace

bool WriteRegistryString(const char* rootName, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* data) {
    InstallLog log(InstallLog::Mode::Append);
    const HKEY root = RootKey(RootFromName(rootName));
    // Only HKEY_LOCAL_MACHINE gets the view flag; the other roots are opened with none.
    const REGSAM view = root == HKEY_LOCAL_MACHINE ? kMachineView : 0;

    RegKey key;
    const LSTATUS created =
        RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, key.receive(), nullptr);
    // The count leaves out the terminator: for "abc" it is 3, and 6 bytes are stored.
    const DWORD units = static_cast<DWORD>(TextLength(data));
    bool written = false;
    if (created != ERROR_SUCCESS) {
        log.LineWithCode("create key error ", static_cast<DWORD>(created));
    } else {
        const LSTATUS stored = RegSetValueExW(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                              units * sizeof(wchar_t));
        if (stored != ERROR_SUCCESS) log.LineWithCode("set key error ", static_cast<DWORD>(stored));
        written = stored == ERROR_SUCCESS;
    }

    // Twice the wide units, because code page 936 spends at most two bytes on each unit.
    char narrow[kValueUnits * 2];
    LogLine line;
    // The data line is logged whether or not the write succeeded; it is left out when the data
    // does not convert or the line would not fit.
    if (WideTo936(data, narrow, sizeof narrow) && line.assign("value data: ") && line.append(narrow)) {
        log.Line(line.c_str());
    }
    line.clear();
    if (line.assign("len :") && AppendDecimal(line, units)) log.Line(line.c_str());
    return written;
}

void RegisterProduct(const FinalInstallDir& installDir, bool runAtStartup) {
    RegistrationPlan plan;
    // When this returns false, the values planned before the full slot are still written by the
    // loop below.
    if (!PlanRegistration(Manifest, Settings, Product, installDir.text, runAtStartup, plan)) {
        // A value that found the plan full is skipped like one that does not fit.
        InstallLog(InstallLog::Mode::Append).LineWithCode("set key error ", ERROR_FILENAME_EXCED_RANGE);
    }
    for (int i = 0; i < plan.count; ++i) {
        const PlannedValue& value = plan.values[i];
        wchar_t key[kValueUnits], name[kValueUnits], data[kValueUnits];
        if (!value.fits || !From936ToWide(value.key.c_str(), key, kValueUnits) ||
            !From936ToWide(value.name, name, kValueUnits) || !From936ToWide(value.data.c_str(), data, kValueUnits)) {
            // Skipped rather than stored cut short.
            InstallLog(InstallLog::Mode::Append).LineWithCode("set key error ", ERROR_FILENAME_EXCED_RANGE);
            continue;
        }
        WriteRegistryString(value.rootName, key, name, data);
    }
}
