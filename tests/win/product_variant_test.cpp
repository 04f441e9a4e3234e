// An installer built from another product's manifest
// (tests/fixtures/products/offers_product.toml): its names, its offers and its
// usage collector, end to end.
#include "tests/win/loopback_collector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/install_dir_win.h"
#include "tests/win/install_inspection.h"
#include "tests/win/win_test_support.h"

namespace {

constexpr unsigned short kCollectorPort = 47615;                // collector_url of the manifest
const std::wstring kDisplayName = L"\u53d8\u4f53\u4ea7\u54c1";  // 变体产品
const std::wstring kShortcutName = L"\u53d8\u4f53";             // 变体

TEST(AnotherProduct, ItsInstallerCarriesItsOwnManifest) {
    LoopbackCollector collector(kNoContent, Answer::Reply, kCollectorPort);
    ASSERT_TRUE(collector.listening()) << "port " << kCollectorPort << " is taken";
    const std::wstring journal = StartJournal(L"variant");
    const std::wstring folder = FreshFolder(L"variant dir", false);

    // Four arguments: shortcuts on; this product does not start itself.
    ASSERT_EQ(RunProgram(Quoted(ThisFolder() + L"\\kavrin_setup_offers.exe") + L" /s x " + Quoted(folder), L"", 120000),
              2);

    // Its start event reached its collector.
    for (int i = 0; i < 300 && collector.RequestLines().empty(); ++i) Sleep(100);
    const auto requests = collector.RequestLines();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("event=variant_9%2F1.0%2F2%20startinstall"), std::string::npos) << requests[0];

    // Its accepted offer ran, quoted, with its argument; the offer whose
    // program is missing started nothing.
    const auto offers = StartedPrograms(journal, L"NetMender.exe");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].commandLine, Quoted(folder + L"\\offer tool/NetMender.exe") + L" --from-offer");

    // Its own report command, icon call and no product start.
    const auto reports = StartedPrograms(journal, L"Tallyman.exe");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].commandLine.find(L"/Tallyman.exe\" variant_9/1.0/"), std::wstring::npos);
    const wchar_t* iconProgram = IconProgramsOfThisWindows().started;
    const auto icon = StartedPrograms(journal, iconProgram);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].commandLine,
              Quoted(folder + L"\\" + iconProgram) + L" -install_kavrin_icon_animation " + kShortcutName);
    EXPECT_TRUE(StartedPrograms(journal, L"kavrin.exe").empty());

    // Registered under its own display name.
    const std::wstring key = std::wstring(kUninstallKeyPrefix) + kDisplayName;
    EXPECT_EQ(ReadMachineValue(key, L"DisplayName").Units(), kDisplayName + L'\0');
    EXPECT_EQ(ReadMachineValue(key, L"QuietUninstallString").Units(),
              Quoted(folder + L"\\Uninstall.exe") + L" /quiet" + L'\0');
    EXPECT_EQ(ReadMachineValue(key, L"Publisher").Units(), std::wstring(L"\u53d8\u4f53\u516c\u53f8") + L'\0');

    // Its record: two entries, its own names.
    const std::string record = ReadFileBytes(folder + L"\\uninstall.dat");
    ASSERT_EQ(record.size(), 192u + 2 * 128u);
    EXPECT_EQ(From936(record.substr(0, 64).c_str()), kShortcutName + L".lnk");
    EXPECT_EQ(From936(record.substr(64, 128).c_str()), kDisplayName);
    EXPECT_EQ(record.substr(192 + 128, 36), "Tallyman.exe variant_9/1.0 uninstall");

    // Its payload: the offer's program in its sub-folder and an empty file.
    EXPECT_EQ(ReadFileBytes(folder + L"\\offer tool\\NetMender.exe"),
              ReadFileBytes(SamplesFolder() + L"\\NetMender.exe"));
    EXPECT_TRUE(FileExists(folder + L"\\data\\state.db"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\data\\state.db"), "");
}

}  // namespace
