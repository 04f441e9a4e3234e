// The shipped product's manifest, compiled by kavrin_manifestc at build time
// (see CMakeLists.txt) and linked into this test: checks the values the
// installer will really carry and the payload resources the .rc names.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "engine/install_manifest.h"
#include "tests/host/manifest_compiler/manifest_test_support.h"

namespace {

std::string bytes(const char* text) { return shown_bytes(text); }

TEST(ShippedManifest, NamesTheProductInCodePage936) {
    // 澈禾 is B3 BA BA CC in code page 936.
    EXPECT_EQ(bytes(Manifest.ProductDisplayName), "\\xB3\\xBA\\xBA\\xCC");
    EXPECT_EQ(bytes(Manifest.ShortcutName), "\\xB3\\xBA\\xBA\\xCC");
    EXPECT_STREQ(Manifest.InstallDir, "{PROGRAMFILES}/kavrin");
    EXPECT_STREQ(Manifest.ProductKey, "kavrin");
    EXPECT_STREQ(Manifest.WindowTitle, "kavrin_AMD");
    EXPECT_STREQ(Manifest.StartInstallEvent, "61730254_2016/2.40712.13005/2 startinstall");
    EXPECT_STREQ(Manifest.CancelInstallEvent, "61730254_2016/2.40712.13005/3 cancelinstall");
    EXPECT_STREQ(Manifest.QuickInstallEvent, "61730254_2016/2.40712.13005/4 quickinstall");
    EXPECT_STREQ(Manifest.UninstallerCommand, "Uninstall.exe");
    EXPECT_STREQ(Manifest.QuietUninstallerCommand, "Uninstall.exe -s");
    EXPECT_EQ(Manifest.CreateShortcuts, 1);
    EXPECT_EQ(Manifest.RunAtStartup, 1);
    EXPECT_EQ(Manifest.LaunchAfterInstall, 1);
    EXPECT_EQ(Manifest.ProtocolPageUrl[0], u'\0');
    EXPECT_EQ(Manifest.ProtocolPageAux[0], u'\0');
    EXPECT_EQ(bytes(Settings.Publisher),
              bytes("\xB3\xBA\xBA\xCC\xCD\xF8\xC2\xE7\xBF\xC6\xBC\xBC\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE"));
    EXPECT_STREQ(Settings.CollectorUrl, "");
    EXPECT_NE(std::strstr(Settings.WebSiteUrl, ".example/"), nullptr) << "a reserved domain";
    EXPECT_NE(std::strstr(Manifest.AgreementUrl, ".example/"), nullptr) << "a reserved domain";
}

// The counts, ids and file/folder split below are the shipped product's own
// definition of its tables (34 delete entries, 27 files and 7 folders, 159
// payload entries of which 5006 and 5035 carry no content), written down as
// literals on purpose: product/manifest.toml is what they check, so they are
// not derived from it.
TEST(ShippedManifest, TablesHaveTheirCounts) {
    EXPECT_EQ(Manifest.DeleteList.count, 34);
    EXPECT_EQ(Manifest.UninstallRecordList.count, 5);
    EXPECT_EQ(Manifest.FirstInstallReports.count, 1);
    EXPECT_EQ(Manifest.ReinstallReports.count, 1);
    EXPECT_EQ(Manifest.PayloadList.count, 159);

    EXPECT_STREQ(Manifest.UninstallRecordList.entries[0], "61730254_2016/2.40712.13005");
    EXPECT_STREQ(Manifest.UninstallRecordList.entries[1], "Tallyman.exe 61730254_2016/2.40712.13005 uninstall");
    EXPECT_STREQ(Manifest.UninstallRecordList.entries[2], "sockunhook.exe");
    EXPECT_STREQ(Manifest.UninstallRecordList.entries[3], "VAVavod.exe uninstall_icon");
    EXPECT_STREQ(Manifest.UninstallRecordList.entries[4], "VAVavod64.exe uninstall_icon");
    EXPECT_STREQ(Manifest.FirstInstallReports.entries[0], "Tallyman.exe 61730254_2016/2.40712.13005/0 install");
    EXPECT_STREQ(Manifest.ReinstallReports.entries[0], "Tallyman.exe 61730254_2016/2.40712.13005/1 install");
}

TEST(ShippedManifest, DeleteListHas27FilesAnd7FoldersWithThreeRepeats) {
    int folders = 0;
    std::set<std::string> distinct;
    for (int i = 0; i < Manifest.DeleteList.count; ++i) {
        const std::string entry = Manifest.DeleteList.entries[i];
        folders += entry.back() == '/';
        distinct.insert(entry);
    }
    EXPECT_EQ(folders, 7);
    EXPECT_EQ(Manifest.DeleteList.count - folders, 27);
    EXPECT_EQ(distinct.size(), 31u);
    for (const char* name : {"uninstall.dat", "uninstall.exe", "unins000.exe", "config/"}) {
        EXPECT_TRUE(distinct.contains(name)) << name;
    }
}

TEST(ShippedManifest, NoOffersAndNoSwitches) {
    EXPECT_EQ(Offers.OfferCount, 0);
    EXPECT_EQ(Offers.HideShortcutOption, 0);
    EXPECT_EQ(Offers.HideAutorunOption, 0);
    EXPECT_EQ(Offers.SilentByDefault, 0);
    EXPECT_EQ(Offers.AskPostInstallOptions, 0);
    for (int i = 0; i < kMaxOffers; ++i) {
        EXPECT_EQ(Offers.OfferSelected[i], 0);
        EXPECT_EQ(OfferText.OfferLabel[i][0], '\0');
        EXPECT_EQ(OfferText.OfferRunPath[i][0], '\0');
        EXPECT_EQ(OfferText.OfferDeclineEvent[i][0], '\0');
    }
}

// 157 resources: ids 5000..5158 without 5006 and 5035, each naming an existing
// file: the product's programs from the build, the rest from product/payload.
TEST(ShippedManifest, RcHasOneResourcePerPayloadEntryWithContent) {
    const std::vector<std::string> lines = lines_of(read_file(KAVRIN_SHIPPED_RC));
    ASSERT_EQ(lines.size(), 157u);
    const std::regex line_form(R"re((\d+) IKV "([^"]+)")re");
    const std::set<std::string> built = {"kavrin.exe",   "Uninstall.exe", "VAVavod.exe",   "VAVavod64.exe",
                                         "Tallyman.exe", "qz.dll",        "NetMender.exe", "sockunhook.exe"};
    std::set<std::string> built_seen;
    size_t next = 0;
    for (int id = kPayloadFirstId; id < kPayloadFirstId + Manifest.PayloadList.count; ++id) {
        if (id == 5006 || id == 5035) {
            continue;
        }
        ASSERT_LT(next, lines.size());
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[next], m, line_form)) << lines[next];
        EXPECT_EQ(std::stoi(m[1]), id);
        const fs::path source = m[2].str();
        const std::string entry = Manifest.PayloadList.entries[id - kPayloadFirstId];
        EXPECT_TRUE(fs::is_regular_file(source)) << source;
        if (built.contains(entry)) {
            EXPECT_EQ(source, fs::path(KAVRIN_SHIPPED_BUILT_DIR) / entry);
            built_seen.insert(entry);
        } else {
            EXPECT_EQ(source, fs::path(KAVRIN_PAYLOAD_DIR) / entry);
        }
        ++next;
    }
    EXPECT_EQ(built_seen, built);
}

}  // namespace
