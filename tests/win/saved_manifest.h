// A test fixture that restores the compiled-in manifest, offer block and
// offer texts after each test, for tests that change them in-process.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/install_manifest.h"
#include "tests/win/win_test_support.h"

class Saved : public ::testing::Test {
protected:
    void SetUp() override {
        manifest_ = Manifest;
        std::memcpy(&offers_, &Offers, sizeof offers_);
        std::memcpy(&texts_, &OfferText, sizeof texts_);
    }
    void TearDown() override {
        Manifest = manifest_;
        std::memcpy(&Offers, &offers_, sizeof offers_);
        std::memcpy(&OfferText, &texts_, sizeof texts_);
    }
    static void SetInstallDir(const std::wstring& folder) { ASSERT_TRUE(StoreDirWide(folder)); }
    static bool StoreDirWide(const std::wstring& folder) {
        const std::string narrow = WideTo936(folder);
        if (narrow.size() >= sizeof Manifest.InstallDir) return false;
        std::memset(Manifest.InstallDir, 0, sizeof Manifest.InstallDir);
        std::memcpy(Manifest.InstallDir, narrow.data(), narrow.size());
        return true;
    }
    InstallManifest manifest_;
    OfferBlock offers_;
    OfferTexts texts_;
};
