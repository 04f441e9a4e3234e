// The shell verbs the elevated installer and uninstaller run on the user's
// links ("taskbarpin", "taskbarunpin"): never when the current user's classes
// could define or redirect them. Wine looks verbs up in the machine's classes
// only, so a user's command would not run here anyway; what is shown is the
// decision against the real registry, and that the real programs skip the
// verb, with its log line, where a machine verb of our own would otherwise run.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/product_names.h"
#include "engine/shell_folders.h"
#include "engine/shell_verbs.h"
#include "engine/shortcuts.h"
#include "tests/win/win_test_support.h"

namespace {

const std::wstring kCheHe = L"\u6f88\u79be";  // the product's display and link name
const char kVerb[] = "taskbarunpin";
// Our stand-in for the verb the machine defines: a sample program, which
// journals that it ran.
const std::wstring kMachineVerbKey = L"Software\\Classes\\lnkfile\\shell\\taskbarunpin";

bool CreateKey(HKEY root, const std::wstring& path, const std::wstring& defaultValue = L"") {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool written =
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(defaultValue.c_str()),
                       static_cast<DWORD>((defaultValue.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

void DeleteTree(HKEY root, const std::wstring& path) {
    RegDeleteTreeW(root, path.c_str());
    RegDeleteKeyW(root, path.c_str());
}

// Each key a user's program could write to bring its own verb in, and keys
// beside them that bring none.
struct UserKeyCase {
    const wchar_t* planted;  // under HKCU
    bool overrides;
};
const UserKeyCase kUserKeys[] = {
    {L"Software\\Classes\\lnkfile\\shell\\taskbarunpin\\command", true},
    {L"Software\\Classes\\lnkfile\\CurVer", true},
    {L"Software\\Classes\\.lnk", true},
    {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lnk\\UserChoice", true},
    {L"Software\\Classes\\SystemFileAssociations\\.lnk\\shell\\taskbarunpin", true},
    {L"Software\\Classes\\*\\shell\\taskbarunpin\\command", true},
    {L"Software\\Classes\\AllFilesystemObjects\\shell\\taskbarunpin", true},
    {L"Software\\Classes\\exefile\\shell\\taskbarunpin\\command", true},
    {L"Software\\Classes\\SystemFileAssociations\\.exe\\shell\\taskbarunpin", true},
    {L"Software\\Classes\\*\\shell\\taskbarpin\\command", false},  // another verb
    {L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\x", false},
    {L"Software\\Classes\\txtfile\\shell\\taskbarunpin\\command", false},
};

// The top key a case plants, removed whole afterwards.
std::wstring TopKey(const std::wstring& planted) {
    const std::wstring classes = L"Software\\Classes\\";
    const std::wstring choice = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lnk";
    if (planted.rfind(choice, 0) == 0) return choice;
    const size_t end = planted.find(L'\\', classes.size());
    return planted.substr(0, end);
}

// Removes what a test planted, however it ends.
struct PlantedKeys {
    std::vector<std::pair<HKEY, std::wstring>> keys;
    ~PlantedKeys() {
        for (const auto& key : keys) DeleteTree(key.first, key.second);
    }
};

TEST(UserClassesOverrideVerb, NamesEachKeyThatCouldBringInTheUsersOwnVerb) {
    PlantedKeys planted;
    for (const UserKeyCase& c : kUserKeys) planted.keys.push_back({HKEY_CURRENT_USER, TopKey(c.planted)});
    ASSERT_EQ(UserClassesOverrideVerb(kVerb), nullptr) << "the prefix's own classes define no such key";
    for (const UserKeyCase& c : kUserKeys) {
        ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, c.planted, L"evil")) << c.planted;
        const char* key = UserClassesOverrideVerb(kVerb);
        EXPECT_EQ(key != nullptr, c.overrides) << c.planted;
        if (key != nullptr) {
            EXPECT_EQ(WideTo936(c.planted).rfind(key, 0), 0u) << key;
        }
        DeleteTree(HKEY_CURRENT_USER, TopKey(c.planted));
        ASSERT_EQ(UserClassesOverrideVerb(kVerb), nullptr) << c.planted;
    }
}

// The real installer (re-installing over a Quick Launch link) and uninstaller
// (removing a pinned link) unpin through the machine's verb, and skip it,
// with a log line, once the user's classes define their own.
TEST(ShellVerbs, TheProgramsSkipAVerbTheUsersClassesDefine) {
    const std::wstring quickLaunch = SpecialFolderPath(CSIDL_APPDATA).c_str();
    const std::wstring quickLink = quickLaunch + L"\\" + kCheHe + L".lnk";
    const std::wstring pinnedLink = quickLaunch + L"\\User Pinned\\TaskBar\\" + kCheHe + L".lnk";
    const std::wstring userVerb = L"Software\\Classes\\lnkfile\\shell\\taskbarunpin";
    PlantedKeys planted{{{HKEY_CURRENT_USER, L"Software\\Classes\\lnkfile"}, {HKEY_LOCAL_MACHINE, kMachineVerbKey}}};
    ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kMachineVerbKey + L"\\command",
                          Quoted(SamplesFolder() + L"\\NetMender.exe") + L" unpin \"%1\""));

    struct Case {
        const char* label;
        bool uninstaller, userVerb;
    } cases[] = {
        {"installer, machine's verb", false, false},
        {"installer, user's verb", false, true},
        {"uninstaller, machine's verb", true, false},
        {"uninstaller, user's verb", true, true},
    };
    std::vector<std::wstring> journals;
    for (const Case& c : cases) {
        if (c.userVerb) {
            ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, userVerb + L"\\command", L"evil.exe \"%1\""));
        }
        // One journal a case: the shell starts the verb's program without
        // waiting for it, so its line may come after its starter has ended.
        journals.push_back(StartJournal(L"shell-verbs-" + std::to_wstring(journals.size())));
        const std::wstring folder = FreshFolder(L"shell-verbs");
        ASSERT_TRUE(WriteFileBytes(folder + L"\\kavrin.exe", "stand-in"));
        // Only the link this case unpins: the installer unpins the pinned
        // link too when both are there.
        DeleteFileW(quickLink.c_str());
        DeleteFileW(pinnedLink.c_str());
        const std::wstring unpinned = c.uninstaller ? pinnedLink : quickLink;
        ASSERT_TRUE(CreateParentDirectories(unpinned.c_str()));
        ASSERT_TRUE(CreateShellLink((folder + L"\\kavrin.exe").c_str(), unpinned.c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(kInstallLogPath, ""));

        if (c.uninstaller) {
            ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\Uninstall.exe").c_str(), (folder + L"\\Uninstall.exe").c_str(),
                                  FALSE));
            std::string record(192, '\0');
            const std::string name = WideTo936(kCheHe);
            record.replace(0, name.size() + 4, name + ".lnk");
            record.replace(64, name.size(), name);
            ASSERT_TRUE(WriteFileBytes(folder + L"\\uninstall.dat", record));
            EXPECT_EQ(RunProgram(Quoted(folder + L"\\Uninstall.exe") + L" -s", folder, 60000), 0) << c.label;
        } else {
            EXPECT_EQ(RunProgram(Quoted(InstallerPath()) + L" /s x " + Quoted(folder) + L" 0", L"", 120000), 2)
                << c.label;
        }

        const auto log = ReadInstallLogLines();
        const std::wstring skipped = L"skip taskbarunpin: HKCU\\Software\\Classes\\lnkfile";
        EXPECT_EQ(std::find(log.begin(), log.end(), skipped) != log.end(), c.userVerb) << c.label;
        DeleteTree(HKEY_CURRENT_USER, L"Software\\Classes\\lnkfile");
        DeleteFileW(quickLink.c_str());
        DeleteFileW(pinnedLink.c_str());
    }

    // Every machine's verb has run (within 60 s) before the cases of the
    // user's verbs are read, so a late start of theirs would show too.
    for (int waited = 0; waited < 600; ++waited) {
        bool all = true;
        for (size_t i = 0; i < journals.size(); ++i) {
            all = all && (cases[i].userVerb || !StartedPrograms(journals[i], L"NetMender.exe").empty());
        }
        if (all) break;
        Sleep(100);
    }
    for (size_t i = 0; i < journals.size(); ++i) {
        EXPECT_EQ(StartedPrograms(journals[i], L"NetMender.exe").size(), cases[i].userVerb ? 0u : 1u) << cases[i].label;
    }
}

}  // namespace
