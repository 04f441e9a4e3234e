/*
 * Tests how the installer plans its registry writes. Plan runs PlanRegistration on a copy of the
 * shipped manifest for a given folder and flattens each planned value into key, name and data,
 * putting "<skipped>" where the data did not fit. The tests cover the eleven values in order, the
 * Run value that depends on RunAtStartup, quoting of command paths with blanks, skipping texts
 * that are too long instead of cutting them, the root-name table, and a plan that is already full.
 * Every planned value is expected to be under HKLM.
 */
#include "engine/registry_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain strings, so EXPECT_EQ compares contents rather than pointers.
struct Expected {
    std::string key, name, data;
};

// The run flag comes from manifest.RunAtStartup, so each test sets it on its own copy before
// calling; Settings and Product are the shipped globals.
std::vector<Expected> Plan(const InstallManifest& manifest, const char* dir) {
    RegistrationPlan plan;
    EXPECT_TRUE(PlanRegistration(manifest, Settings, Product, dir, manifest.RunAtStartup != 0, plan));
    std::vector<Expected> out;
    for (int i = 0; i < plan.count; ++i) {
        const PlannedValue& v = plan.values[i];
        EXPECT_STREQ(v.rootName, "HKLM");
        // A value that did not fit still has its slot, key and name; only its data is replaced by
        // the marker.
        out.push_back({v.key.c_str(), v.name, v.fits ? v.data.c_str() : "<skipped>"});
    }
    return out;
}

// The uninstall key ends with the same four bytes the shipped ProductDisplayName holds.
const std::string U = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + "\xB3\xBA\xBA\xCC";

TEST(RegistrationPlan, TheElevenValuesInOrder) {
    InstallManifest manifest = Manifest;
    manifest.RunAtStartup = 1;
    const std::string site = Settings.WebSiteUrl;
    const std::vector<Expected> expected = {
        {U, "DisplayName", "\xB3\xBA\xBA\xCC"},
        {U, "InstallLocation", "D:\\Apps\\kavrin"},
        {U, "UninstallString", "D:\\Apps\\kavrin\\Uninstall.exe"},
        {U, "QuietUninstallString", "D:\\Apps\\kavrin\\Uninstall.exe -s"},
        {U, "DisplayIcon", "D:\\Apps\\kavrin\\kavrin.exe"},
        {"SOFTWARE\\tovel\\kavrin", "path", "D:\\Apps\\kavrin\\kavrin.exe"},
        {U, "Publisher", "\xB3\xBA\xBA\xCC\xCD\xF8\xC2\xE7\xBF\xC6\xBC\xBC\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE"},
        {U, "URLInfoAbout", site},
        {U, "URLUpdateInfo", site},
        {U, "HelpLink", site},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\", "kavrin", "\"D:\\Apps\\kavrin\\kavrin.exe\""},
    };
    // This folder has no blank, so the uninstall commands stay unquoted. The Run value at index 10
    // is quoted anyway.
    const auto planned = Plan(manifest, "D:\\Apps\\kavrin");
    ASSERT_EQ(planned.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(planned[i].key, expected[i].key) << i;
        EXPECT_EQ(planned[i].name, expected[i].name) << i;
        EXPECT_EQ(planned[i].data, expected[i].data) << i;
    }
}

TEST(RegistrationPlan, NoRunValueWithoutRunAtStartup) {
    InstallManifest manifest = Manifest;
    manifest.RunAtStartup = 0;
    const auto planned = Plan(manifest, "C:\\kavrin");
    // Ten values with HelpLink last: the Run value is the only one dropped, and it is always the
    // final entry.
    ASSERT_EQ(planned.size(), 10u);
    EXPECT_EQ(planned.back().name, "HelpLink");
}

TEST(RegistrationPlan, UninstallCommandsQuoteAPathWithBlanks) {
    InstallManifest manifest = Manifest;
    manifest.RunAtStartup = 1;
    const auto planned = Plan(manifest, "C:\\Program Files\\kavrin");
    EXPECT_EQ(planned[1].data, "C:\\Program Files\\kavrin");
    // Only the program path goes inside the quotes; " -s" follows the closing quote.
    EXPECT_EQ(planned[2].data, "\"C:\\Program Files\\kavrin\\Uninstall.exe\"");
    EXPECT_EQ(planned[3].data, "\"C:\\Program Files\\kavrin\\Uninstall.exe\" -s");
    EXPECT_EQ(planned[4].data, "C:\\Program Files\\kavrin\\kavrin.exe");  // an icon location, not a command
    EXPECT_EQ(planned[10].data, "\"C:\\Program Files\\kavrin\\kavrin.exe\"");
}

TEST(RegistrationPlan, TextsThatWouldNotFitAreSkippedNotCut) {
    InstallManifest manifest = Manifest;
    manifest.RunAtStartup = 1;
    // 253 bytes: the folder itself fits, the composed texts do not.
    const std::string dir = "C:\\" + std::string(250, 'd');
    // The 253-byte folder fits alone, but the folder plus a file name does not. Publisher does not
    // depend on the folder, so it is still planned, and the count stays 11.
    const auto planned = Plan(manifest, dir.c_str());
    ASSERT_EQ(planned.size(), 11u);
    EXPECT_EQ(planned[1].data, dir);
    EXPECT_EQ(planned[2].data, "<skipped>");
    EXPECT_EQ(planned[3].data, "<skipped>");
    EXPECT_EQ(planned[4].data, "<skipped>");
    EXPECT_EQ(planned[5].data, "<skipped>");
    EXPECT_EQ(planned[6].data.substr(0, 2), "\xB3\xBA");
    EXPECT_EQ(planned[10].data, "<skipped>");
}

TEST(RootNameTable, ComparesBytesAndFallsBackToTheMachine) {
    EXPECT_EQ(RootFromName("HKCR"), RegistryRoot::ClassesRoot);
    EXPECT_EQ(RootFromName("HKCU"), RegistryRoot::CurrentUser);
    EXPECT_EQ(RootFromName("HKLM"), RegistryRoot::LocalMachine);
    EXPECT_EQ(RootFromName("HKU"), RegistryRoot::Users);
    EXPECT_EQ(RootFromName("HKCC"), RegistryRoot::CurrentConfig);
    // Names are compared byte for byte, so lowercase, longer or empty names fall back to
    // LocalMachine.
    EXPECT_EQ(RootFromName("hkcu"), RegistryRoot::LocalMachine);
    EXPECT_EQ(RootFromName("HKCUX"), RegistryRoot::LocalMachine);
    EXPECT_EQ(RootFromName(""), RegistryRoot::LocalMachine);
}

}  // namespace

namespace {

TEST(RegistrationPlan, AFullPlanRefusesTheNextValue) {
    RegistrationPlan plan;
    NarrowText key;
    ASSERT_TRUE(key.assign("SOFTWARE\\tovel\\kavrin"));
    // Each call hands out the next slot in order, up to kMaxPlannedValues.
    for (int i = 0; i < kMaxPlannedValues; ++i) {
        PlannedValue* value = NextPlannedValue(plan, key, true, "path");
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(value, &plan.values[i]);
        EXPECT_TRUE(value->fits);
    }
    // A full plan answers nullptr and leaves both count and the last slot unchanged.
    EXPECT_EQ(NextPlannedValue(plan, key, true, "one too many"), nullptr);
    EXPECT_EQ(plan.count, kMaxPlannedValues);
    EXPECT_STREQ(plan.values[kMaxPlannedValues - 1].name, "path");
}

}  // namespace
