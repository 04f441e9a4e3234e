// ReportUsageEvent in-process: this program carries the test build of the
// reporting tool (collector on 127.0.0.1) as its resource "EXE" 3001, just as
// the installer carries the shipped one.
#include "tests/win/loopback_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/usage_report.h"
#include "tests/win/win_test_support.h"

namespace {

const char kStartEventEncoded[] = "event=61730254_2016%2F2.40712.13005%2F2%20startinstall";

// The files Windows is asked to delete at the next restart.
std::wstring PendingDeletions() {
    wchar_t data[32768] = {};
    DWORD bytes = sizeof data - 4;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return L"";
    }
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(key);
    std::wstring all(data, bytes / sizeof(wchar_t));
    for (wchar_t& c : all) c = c == 0 ? L'|' : c;
    return all;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReportUsageEvent, StartsTheToolFromAVerFileThatReachesTheCollector) {
    LoopbackCollector collector(kNoContent, Answer::Reply, KAVRIN_PROBE_COLLECTOR_PORT);
    ASSERT_TRUE(collector.listening()) << "port " << KAVRIN_PROBE_COLLECTOR_PORT << " is taken";
    const auto before = TemporaryFiles(L"Ver");
    DeleteFileW(kInstallLogPath);

    ReportUsageEvent("Ver", Manifest.StartInstallEvent);
    for (int i = 0; i < 300 && collector.RequestLines().empty(); ++i) Sleep(100);

    const auto lines = collector.RequestLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines[0], kStartEventEncoded)) << lines[0];

    std::set<std::wstring> added;
    for (const std::wstring& name : TemporaryFiles(L"Ver")) {
        if (!before.count(name)) added.insert(name);
    }
    ASSERT_EQ(added.size(), 1u);
    const std::wstring copy = *added.begin();
    EXPECT_EQ(ReadFileBytes(copy), ResourceBytes(nullptr, 3001, L"EXE"));
    const std::wstring name = copy.substr(copy.rfind(L'\\') + 1);  // Ver, 1 to 4 hex digits, .tmp
    EXPECT_EQ(name.substr(0, 3), L"Ver");
    EXPECT_EQ(name.substr(name.size() - 4), L".tmp");
    // The temporary folder is the user's own: an unelevated program could
    // rename it before a restart and put a link to another folder in its
    // place, and Windows would then delete that folder's file of this name.
    // The copy stays, and the log says so.
    EXPECT_EQ(PendingDeletions().find(copy), std::wstring::npos) << "registered for deletion at restart";
    const auto log = ReadInstallLogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), L"skip restart delete: " + copy), log.end());
}

TEST(ReportUsageEvent, ATemporaryFolderWithBlanksStillStartsTheTool) {
    LoopbackCollector collector(kNoContent, Answer::Reply, KAVRIN_PROBE_COLLECTOR_PORT);
    ASSERT_TRUE(collector.listening());
    const std::wstring spaced = FreshFolder(L"temp with blanks");
    wchar_t saved[MAX_PATH];
    const DWORD had = GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", spaced.c_str());
    SetEnvironmentVariableW(L"TEMP", spaced.c_str());

    ReportUsageEvent("Col", "61730254_2016/2.40712.13005/7", " canceladdsoftware");
    for (int i = 0; i < 300 && collector.RequestLines().empty(); ++i) Sleep(100);

    SetEnvironmentVariableW(L"TMP", had ? saved : nullptr);
    SetEnvironmentVariableW(L"TEMP", had ? saved : nullptr);
    const auto lines = collector.RequestLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines[0], "event=61730254_2016%2F2.40712.13005%2F7%20canceladdsoftware")) << lines[0];
}

TEST(ReportUsageEvent, AToolThatHangsDelaysTheCallerByTheBoundOnly) {
    LoopbackCollector collector(kNoContent, Answer::Never, KAVRIN_PROBE_COLLECTOR_PORT);
    ASSERT_TRUE(collector.listening());
    const ULONGLONG start = GetTickCount64();
    ReportUsageEvent("Ver", Manifest.QuickInstallEvent);
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_GE(waited, 950u);
    // The 1 s bound, and Wine's margin for starting the tool.
    EXPECT_LT(waited, 1000u + WaitCeiling(1500));
    // The tool got as far as sending its request.
    for (int i = 0; i < 300 && collector.RequestLines().empty(); ++i) Sleep(100);
    EXPECT_EQ(collector.RequestLines().size(), 1u);
}

TEST(RunNarrowCommand, WaitsAtMostOneSecondAndRefusesATooLongCommand) {
    const std::wstring folder = FreshFolder(L"narrow");
    ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\NetMender.exe").c_str(), (folder + L"\\slow.exe").c_str(), FALSE));
    const std::string command = "\"" + WideTo936(folder) + "\\slow.exe\" --sleep-ms=8000";
    const ULONGLONG start = GetTickCount64();
    RunNarrowCommand(command.c_str());
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_GE(waited, 950u);
    EXPECT_LT(waited, 1000u + WaitCeiling(2000));
    RunProgram(L"taskkill /f /im slow.exe", L"", 5000);

    // 1200 bytes or more: not started at all, and named in the log by its
    // first 256 bytes (whole characters: 澈 would straddle the limit).
    const std::string command936 = "\"" + WideTo936(folder) + "\\slow.exe\" --sleep-ms=8000 ";
    const std::string tooLong =
        command936 + std::string(255 - command936.size(), 'x') + "\xB3\xBA" + std::string(1200, 'x');
    DeleteFileW(kInstallLogPath);
    const ULONGLONG again = GetTickCount64();
    RunNarrowCommand(tooLong.c_str());
    EXPECT_LT(GetTickCount64() - again, WaitCeiling(500));
    const auto log = ReadInstallLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], From936(tooLong.substr(0, 255)) + L"...   206");
}

}  // namespace
