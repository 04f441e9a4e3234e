// The ordered handle set behind SubscriberSet.
#include "skin/handle_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<uintptr_t> Contents(const HandleSet& set) { return {set.begin(), set.end()}; }

TEST(HandleSet, InsertsOnceAndErasesOnlyWhatIsThere) {
    HandleSet set;
    EXPECT_TRUE(set.Insert(0x30));
    EXPECT_FALSE(set.Insert(0x30));
    EXPECT_EQ(set.size(), 1u);
    EXPECT_FALSE(set.Erase(0x31));
    EXPECT_EQ(Contents(set), (std::vector<uintptr_t>{0x30}));
    EXPECT_TRUE(set.Erase(0x30));
    EXPECT_FALSE(set.Erase(0x30));
    EXPECT_EQ(set.size(), 0u);
}

TEST(HandleSet, KeepsAscendingOrderWhateverTheOrderOfChanges) {
    std::vector<uintptr_t> handles;
    for (uintptr_t h = 1; h <= 40; ++h) handles.push_back(h * 0x10 + (h % 3));
    std::mt19937 random(7);
    std::shuffle(handles.begin(), handles.end(), random);
    HandleSet set;
    for (uintptr_t h : handles) ASSERT_TRUE(set.Insert(h));
    for (size_t i = 0; i < handles.size(); i += 3) ASSERT_TRUE(set.Erase(handles[i]));

    std::vector<uintptr_t> expected;
    for (size_t i = 0; i < handles.size(); ++i)
        if (i % 3 != 0) expected.push_back(handles[i]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Contents(set), expected);
    for (size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(set.Contains(handles[i]), i % 3 != 0);
}

TEST(HandleSet, RefusesAHandleWhenFullAndKeepsTheRest) {
    HandleSet set;
    for (uintptr_t h = 0; h < HandleSet::kCapacity; ++h) ASSERT_TRUE(set.Insert(1000 - h));
    EXPECT_FALSE(set.Insert(1));
    EXPECT_FALSE(set.Contains(1));
    EXPECT_EQ(set.size(), HandleSet::kCapacity);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_TRUE(set.Erase(1000));
    EXPECT_TRUE(set.Insert(1));
    EXPECT_EQ(*set.begin(), 1u);
}

TEST(HandleSet, HandlesAtTheEndsOfTheRange) {
    HandleSet set;
    const uintptr_t top = ~uintptr_t(0);
    EXPECT_TRUE(set.Insert(top));
    EXPECT_TRUE(set.Insert(0));
    EXPECT_EQ(Contents(set), (std::vector<uintptr_t>{0, top}));
}

}  // namespace
