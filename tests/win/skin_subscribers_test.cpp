// SubscriberSet and BroadcastToSubscribers with real windows, and a broadcast
// racing changes from another thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "skin/subscribers.h"
#include "tests/win/skin_test_support.h"

namespace {

// Windows that record, in one list, which of them received which value.
struct Receipt {
    // The window the value was posted to, as the window procedure saw it.
    HWND window;
    int value;
};
// Shared by every recorder window. Each test clears it before broadcasting and reads it only after
// PumpMessages, because receipts are added only when this thread dispatches the posted messages.
std::vector<Receipt> g_receipts;

// The value travels in wParam. Casting back through INT_PTR before int keeps negative values
// intact, so -100 posted by a broadcast comes back as -100. Every other message goes to the
// default procedure.
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_PROGRESS) {
        EXPECT_EQ(lParam, 0);
        g_receipts.push_back({window, static_cast<int>(static_cast<INT_PTR>(wParam))});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<HWND> MakeRecorders(int count) {
    // The static initialiser registers the class once per process; later calls reuse it and only
    // create windows.
    static const ATOM registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinSubscriber";
        return RegisterClassExW(&wc);
    }();
    (void)registered;
    std::vector<HWND> windows;
    for (int i = 0; i < count; ++i) {
        // Message-only windows (parent HWND_MESSAGE) are never shown but still receive posted
        // messages on the creating thread, which is the one that pumps them here.
        windows.push_back(CreateWindowExW(0, L"SkinSubscriber", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          GetModuleHandleW(nullptr), nullptr));
    }
    return windows;
}

void Destroy(const std::vector<HWND>& windows) {
    for (HWND w : windows) DestroyWindow(w);
}

// What the welcome page accepts from another process: live windows only,
// and room made by the windows that are gone once all 64 places are taken.
TEST(SubscriberSet, SubscribesLiveWindowsOnlyAndMakesRoomFromWindowsThatAreGone) {
    SubscriberSet set;
    const std::vector<HWND> gone = MakeRecorders(1);
    Destroy(gone);
    // Each special handle value, the null handle and a destroyed window must be refused, leaving
    // the set empty.
    for (HWND special : {HWND_BROADCAST, HWND_TOPMOST, HWND_NOTOPMOST, HWND_MESSAGE, HWND_BOTTOM, HWND{}, gone[0]}) {
        EXPECT_FALSE(Subscribe(set, special)) << special;
    }
    EXPECT_EQ(set.size(), 0u);

    std::vector<HWND> live = MakeRecorders(int(SubscriberSet::kCapacity));
    for (HWND w : live) ASSERT_TRUE(Subscribe(set, w));
    EXPECT_FALSE(Subscribe(set, live[0])) << "stored once";
    const std::vector<HWND> late = MakeRecorders(2);
    EXPECT_FALSE(Subscribe(set, late[0])) << "64 live subscribers: no room";
    // With all kCapacity places taken, destroying live[10] turns its entry stale. The next
    // Subscribe succeeds by dropping that entry, so the size stays at kCapacity and the dead
    // window is no longer contained.
    DestroyWindow(live[10]);
    EXPECT_TRUE(Subscribe(set, late[0])) << "a window that is gone makes room";
    EXPECT_FALSE(set.Contains(live[10]));
    EXPECT_EQ(set.size(), SubscriberSet::kCapacity);
    // live[10] is already destroyed, so it is taken out of the list before the rest are destroyed.
    live.erase(live.begin() + 10);
    Destroy(live);
    Destroy(late);
}

TEST(SubscriberSet, StoresEachWindowOnceAndIgnoresUnknownRemovals) {
    const std::vector<HWND> windows = MakeRecorders(2);
    SubscriberSet set;
    EXPECT_TRUE(set.Insert(windows[0]));
    EXPECT_FALSE(set.Insert(windows[0]));
    EXPECT_FALSE(set.Erase(windows[1]));
    EXPECT_EQ(set.size(), 1u);
    g_receipts.clear();
    BroadcastToSubscribers(set, 42);
    PumpMessages(30);
    ASSERT_EQ(g_receipts.size(), 1u);  // once, although subscribed twice
    EXPECT_EQ(g_receipts[0].window, windows[0]);
    EXPECT_EQ(g_receipts[0].value, 42);
    EXPECT_TRUE(set.Erase(windows[0]));
    EXPECT_FALSE(set.Contains(windows[0]));
    Destroy(windows);
}

TEST(SubscriberSet, BroadcastsInAscendingHandleOrder) {
    std::vector<HWND> windows = MakeRecorders(8);
    SubscriberSet set;
    // Inserted in descending order.
    std::vector<HWND> byHandle = windows;
    // Sorted by descending handle value, so the insertion order is the reverse of the expected
    // delivery order. Ascending receipts therefore show that the order comes from the handles and
    // not from the insertion.
    std::sort(byHandle.begin(), byHandle.end(), [](HWND a, HWND b) { return a > b; });
    for (HWND w : byHandle) ASSERT_TRUE(set.Insert(w));
    g_receipts.clear();
    BroadcastToSubscribers(set, -100);
    PumpMessages(30);
    ASSERT_EQ(g_receipts.size(), windows.size());
    for (size_t i = 1; i < g_receipts.size(); ++i) {
        EXPECT_LT(reinterpret_cast<uintptr_t>(g_receipts[i - 1].window),
                  reinterpret_cast<uintptr_t>(g_receipts[i].window));
    }
    for (const Receipt& r : g_receipts) EXPECT_EQ(r.value, -100);
    Destroy(windows);
}

TEST(SubscriberSet, TheProcessSetIsWhatTheShortBroadcastUses) {
    const std::vector<HWND> windows = MakeRecorders(1);
    ASSERT_TRUE(ProcessSubscriberSet().Insert(windows[0]));
    g_receipts.clear();
    BroadcastToSubscribers(0);
    BroadcastToSubscribers(94);
    PumpMessages(30);
    // Erased before the assertions, so that a failing ASSERT cannot leave this window in the
    // process-wide set for later tests.
    ProcessSubscriberSet().Erase(windows[0]);
    ASSERT_EQ(g_receipts.size(), 2u);
    EXPECT_EQ(g_receipts[0].value, 0);
    EXPECT_EQ(g_receipts[1].value, 94);
    Destroy(windows);
}

TEST(SubscriberSet, RefusesWindowsPastItsCapacity) {
    SubscriberSet set;
    // Fabricated handles 16, 32, … 16*kCapacity are never used as windows: Insert, unlike
    // Subscribe, stores them without a liveness check. Handle 8 would sort before all of them and
    // is still refused.
    for (uintptr_t i = 1; i <= SubscriberSet::kCapacity; ++i) ASSERT_TRUE(set.Insert(reinterpret_cast<HWND>(i * 16)));
    EXPECT_FALSE(set.Insert(reinterpret_cast<HWND>(8)));
    EXPECT_EQ(set.size(), SubscriberSet::kCapacity);
}

TEST(SubscriberSet, ABroadcastRacingChangesOnAnotherThreadReachesEveryStableWindowOnce) {
    const std::vector<HWND> stable = MakeRecorders(3);
    const std::vector<HWND> churn = MakeRecorders(20);
    SubscriberSet set;
    for (HWND w : stable) ASSERT_TRUE(set.Insert(w));

    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    // Toggles the membership of the churn windows while the main thread broadcasts, so inserts and
    // erasures overlap the broadcasts' walks over the set.
    std::thread changer([&] {
        // The welcome page's side: subscriptions come and go.
        for (unsigned i = 0; !stop; ++i) {
            HWND w = churn[i % churn.size()];
            if (set.Contains(w))
                set.Erase(w);
            else
                set.Insert(w);
            ++changes;
        }
    });
    g_receipts.clear();
    constexpr int kBroadcasts = 2000;
    for (int value = 0; value < kBroadcasts; ++value) {
        BroadcastToSubscribers(set, value);
        // Up to 23 windows receive each broadcast. Draining every 100 broadcasts keeps about 2300
        // messages queued at most, instead of the 46000 that 2000 broadcasts would otherwise pile
        // up.
        if (value % 100 == 99) PumpMessages(1);  // keeps the queue far below its limit
    }
    stop = true;
    changer.join();
    PumpMessages(50);
    // Confirms that the changer actually ran during the broadcasts, so the race was exercised.
    EXPECT_GT(changes.load(), 100);

    std::map<HWND, std::vector<int>> received;
    for (const Receipt& r : g_receipts) received[r.window].push_back(r.value);
    for (HWND w : stable) {
        const std::vector<int>& values = received[w];
        // Stable windows never leave the set, so each must see every value 0..1999 exactly once
        // and in order.
        ASSERT_EQ(values.size(), size_t(kBroadcasts));
        for (int i = 0; i < kBroadcasts; ++i) ASSERT_EQ(values[i], i);
    }
    for (HWND w : churn) {
        const std::vector<int>& values = received[w];
        // Churn windows may miss any broadcast, but strictly increasing values show that none
        // arrived twice or out of order.
        for (size_t i = 1; i < values.size(); ++i) ASSERT_LT(values[i - 1], values[i]);  // never twice
    }
    for (HWND w : stable) EXPECT_TRUE(set.Contains(w));
    Destroy(stable);
    Destroy(churn);
}

}  // namespace
