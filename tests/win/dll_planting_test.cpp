// Planted DLLs. The installer runs elevated from a folder others can write to
// (a downloads folder) and starts its reporting tool from the temporary
// folder. A copy of a DLL that is not a KnownDLL lying in either folder must
// never be loaded: the marker DLL planted under each such name leaves a
// "<name>.loaded" file when any process loads it.
//
// Wine prefers its builtin DLLs, which would hide a planted copy; Windows
// takes such a DLL from the program's own folder first. This test runs with
// WINEDLLOVERRIDES "<planted names>=n,b" (tests/win/CMakeLists.txt), which
// gives the planted names Windows' order, and the control cases show that
// under it a plain-name load does take the planted copy.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "engine/shell_folders.h"
#include "platform/win_handles.h"
#include "tests/win/win_test_support.h"

namespace {

// The planted names ("netapi32,winhttp,..."), each with ".dll".
std::vector<std::wstring> PlantedDlls() {
    std::vector<std::wstring> names;
    std::wstring name;
    for (const char* c = KAVRIN_PLANTED_DLLS;; ++c) {
        if (*c == ',' || *c == '\0') {
            names.push_back(name + L".dll");
            name.clear();
            if (*c == '\0') return names;
        } else {
            name += static_cast<wchar_t>(*c);
        }
    }
}

const std::vector<std::wstring> kPlantedDlls = PlantedDlls();

constexpr DWORD kInstallTimeoutMs = 120000;
constexpr DWORD kProbeTimeoutMs = 30000;
// The reporting tool ends within 5 s whatever the network does.
constexpr DWORD kReportingToolMs = 15000;

// Sets an environment variable of this process, and so of every program it
// starts, for one scope.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t saved[4096];
        const DWORD units = GetEnvironmentVariableW(name, saved, 4096);
        had_ = units > 0 && units < 4096;
        if (had_) saved_ = saved;
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? saved_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
    std::wstring saved_;
    bool had_ = false;
};

// Wine's overrides for this program and the programs it starts: those read
// from the Unix environment at start-up.
std::string DllOverrides() {
    char overrides[4096] = "";
    const DWORD bytes = GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    return bytes < sizeof overrides ? overrides : "";
}

std::wstring JoinedNames() {
    std::wstring joined;
    for (const std::wstring& dll : kPlantedDlls) joined += L" " + dll;
    return joined;
}

// "<dll> loaded by <program>" for each marker in folder.
std::vector<std::string> Markers(const std::wstring& folder) {
    std::vector<std::string> markers;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW((folder + L"\\*.loaded").c_str(), &entry));
    if (!find) return markers;
    do {
        const std::string program = ReadFileBytes(folder + L"\\" + entry.cFileName);
        const std::wstring loader(reinterpret_cast<const wchar_t*>(program.data()), program.size() / sizeof(wchar_t));
        std::wstring name = entry.cFileName;  // as the loader spelt it: "NETAPI32.dll" for an import
        for (wchar_t& c : name) c = towlower(c);
        markers.push_back(WideTo936(name) + " loaded by " + WideTo936(loader));
    } while (FindNextFileW(find.get(), &entry));
    return markers;
}

void ClearMarkers(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW((folder + L"\\*.loaded").c_str(), &entry));
    if (!find) return;
    do {
        DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
    } while (FindNextFileW(find.get(), &entry));
}

bool EndsWithTmp(const wchar_t* name) {
    const std::wstring text(name);
    return text.size() > 4 && _wcsicmp(text.c_str() + text.size() - 4, L".tmp") == 0;
}

// Waits until no program started from a ".tmp" file (the reporting tool's
// copies) runs any more; false when one still runs after timeoutMs.
bool WaitForReportingTools(DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 200) {
        // INVALID_HANDLE_VALUE on failure, as a file handle.
        FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot) return false;
        PROCESSENTRY32W process = {};
        process.dwSize = sizeof process;
        bool running = false;
        for (BOOL more = Process32FirstW(snapshot.get(), &process); more;
             more = Process32NextW(snapshot.get(), &process)) {
            running = running || EndsWithTmp(process.szExeFile);
        }
        if (!running) return true;
        Sleep(200);
    }
    return false;
}

// A downloads folder and a temporary folder, each holding the marker under
// every planted name; TEMP and TMP name the temporary one for every program
// this one starts.
class DllPlanting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(DllOverrides().find(KAVRIN_PLANTED_DLLS "=n,b"), std::string::npos)
            << "run through ctest: WINEDLLOVERRIDES is \"" << DllOverrides() << "\"";
        downloads_ = FreshFolder(L"planting\\Downloads");
        temp_ = FreshFolder(L"planting\\Temp");
        for (const std::wstring& folder : {downloads_, temp_}) {
            for (const std::wstring& dll : kPlantedDlls) {
                ASSERT_TRUE(
                    CopyFileW((ThisFolder() + L"\\planted_marker.dll").c_str(), (folder + L"\\" + dll).c_str(), FALSE))
                    << WideTo936(folder + L"\\" + dll);
            }
        }
    }
    void TearDown() override {
        CloseSampleProduct(0);
        RemoveTree(L"C:\\kavrin-tests\\planting");
    }

    // Copies a program built beside the tests into folder; its new path.
    std::wstring CopyProgram(const wchar_t* name, const std::wstring& folder) {
        const std::wstring copy = folder + L"\\" + name;
        EXPECT_TRUE(CopyFileW((ThisFolder() + L"\\" + name).c_str(), copy.c_str(), FALSE)) << WideTo936(copy);
        return copy;
    }

    std::wstring downloads_, temp_;
    ScopedVariable temp_variable_{L"TEMP", L"C:\\kavrin-tests\\planting\\Temp"};
    ScopedVariable tmp_variable_{L"TMP", L"C:\\kavrin-tests\\planting\\Temp"};
};

TEST_F(DllPlanting, OnlyAPlainNameLoadWithTheDefaultSearchTakesThePlantedCopy) {
    struct Case {
        const wchar_t* way;
        bool planted;  // the planted copies are loaded
    };
    const Case cases[] = {
        {L"plain", true},  // the control: this override and these folders do reach a program
        {L"restricted", false},
        {L"system", false},
        {L"full-path", false},
    };
    for (const std::wstring& folder : {downloads_, temp_}) {
        const std::wstring probe = CopyProgram(L"planting_probe.exe", folder);
        for (const Case& c : cases) {
            ClearMarkers(folder);
            EXPECT_EQ(RunProgram(Quoted(probe) + L" " + c.way + JoinedNames(), folder, kProbeTimeoutMs), 0)
                << WideTo936(c.way) << " could not load every name";
            const std::vector<std::string> markers = Markers(folder);
            EXPECT_EQ(markers.size(), c.planted ? kPlantedDlls.size() : 0u)
                << WideTo936(c.way) << " in " << WideTo936(folder) << ": " << ::testing::PrintToString(markers);
        }
    }
}

TEST_F(DllPlanting, AStaticImportIsTakenFromBesideTheProgramBeforeItsFirstLine) {
    // The shape the installer had: netapi32 imported, the search restricted
    // in main. The planted copy is loaded all the same.
    const std::wstring probe = CopyProgram(L"static_import_probe.exe", downloads_);
    EXPECT_EQ(RunProgram(Quoted(probe), downloads_, kProbeTimeoutMs), 0);
    const std::vector<std::string> markers = Markers(downloads_);
    ASSERT_EQ(markers.size(), 1u) << ::testing::PrintToString(markers);
    EXPECT_EQ(markers[0].rfind("netapi32.dll.loaded loaded by ", 0), 0u) << markers[0];
}

TEST_F(DllPlanting, TheInstallerAndItsReportingToolLoadNoPlantedCopy) {
    struct Case {
        const wchar_t* installer;
        std::wstring shortcutName;
    };
    const Case cases[] = {
        {L"kavrin_setup.exe", L"\u6f88\u79be"},  // 澈禾; its reporting tool has no collector
        // Its reporting tool has a collector address (127.0.0.1:47615), so it
        // loads WinHTTP. Nothing listens there: product_variant_test owns that
        // port, and a collector here would leave it in TIME_WAIT for that test.
        {L"kavrin_setup_offers.exe", L"\u53d8\u4f53"},  // 变体
    };
    const WidePath desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    ASSERT_FALSE(desktop.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(WideTo936(c.installer));
        const std::wstring installer = CopyProgram(c.installer, downloads_);
        // A folder of its own: the product the first installer started may
        // still hold its kavrin.exe, which the next could not write.
        const std::wstring folder = FreshFolder(L"planting\\" + std::wstring(c.installer), false);
        const std::wstring desktopLink = std::wstring(desktop.c_str()) + L"\\" + c.shortcutName + L".lnk";
        DeleteFileW(desktopLink.c_str());
        for (const std::wstring& copy : TemporaryFiles(L"Ver")) DeleteFileW(copy.c_str());

        // Four arguments: the whole installation, shortcuts included.
        EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder), downloads_, kInstallTimeoutMs), 2);
        EXPECT_TRUE(WaitForReportingTools(kReportingToolMs));
        CloseSampleProduct(0);

        // The reporting tool ran from the planted temporary folder and the
        // shortcut step (which asks netapi32 for the Windows version) ran.
        EXPECT_EQ(TemporaryFiles(L"Ver").size(), 1u);
        EXPECT_TRUE(FileExists(desktopLink)) << WideTo936(desktopLink);
        for (const std::wstring& planted : {downloads_, temp_}) {
            EXPECT_EQ(Markers(planted), std::vector<std::string>{}) << WideTo936(planted);
        }
        DeleteFileW(installer.c_str());
    }
}

}  // namespace
