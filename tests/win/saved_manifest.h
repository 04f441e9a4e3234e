// A test fixture that restores the offer texts after each test, for tests
// that change them in-process, and holds the install folder the steps under
// test are given (the manifest and offer block are constant).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/install_dir.h"
#include "engine/install_manifest.h"
#include "tests/win/win_test_support.h"

class Saved : public ::testing::Test {
protected:
    void SetUp() override { std::memcpy(&texts_, &OfferText, sizeof texts_); }
    void TearDown() override { std::memcpy(&OfferText, &texts_, sizeof texts_); }
    void SetInstallDir(const std::wstring& folder) {
        ASSERT_TRUE(StoreDir(installDir_.text, WideTo936(folder).c_str()));
    }
    FinalInstallDir installDir_ = {};  // the steps under test run after the worker's last folder step
    OfferTexts texts_;
};
