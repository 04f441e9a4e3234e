// Outside windows that follow the installation's progress.
//
// Any process may send the welcome page MSG_SUBSCRIBE or MSG_UNSUBSCRIBE
// with a window handle in wParam; the page keeps the handles in the
// process-wide SubscriberSet, and BroadcastToSubscribers posts each of them
// MSG_PROGRESS with the value in wParam: 0 when the installation starts, the
// percentages the progress page shows, -100 when it is abandoned.
//
// The welcome page changes the set on the main thread while the progress page
// broadcasts from its own thread (the options page's after a custom install),
// so the set has a lock; a broadcast copies the handles under it and posts
// outside it.
#pragma once

#include <windows.h>

#include <cstddef>

#include "skin/handle_set.h"

constexpr UINT MSG_SUBSCRIBE = 0x2BD8;    // wParam: the window to add
constexpr UINT MSG_UNSUBSCRIBE = 0x2BD9;  // wParam: the window to remove
constexpr UINT MSG_PROGRESS = 0x2BDA;     // wParam: percentage, or -100; lParam 0

class SubscriberSet {
public:
    static constexpr size_t kCapacity = HandleSet::kCapacity;

    // Adds a window unless it is there already; the set does not check that
    // it is a live window. False when it was there or the set is full.
    bool Insert(HWND window);
    // Removes a window; false (nothing changes) when it is not there.
    bool Erase(HWND window);
    bool Contains(HWND window) const;
    size_t size() const;
    // Copies the windows in ascending handle order into `out` (room for
    // kCapacity); answers how many.
    size_t Snapshot(HWND (&out)[kCapacity]) const;

private:
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    HandleSet handles_;
};

// What the welcome page does with MSG_SUBSCRIBE: adds `window` to `set` when
// it is a live window, never one of the special handles (HWND_BROADCAST would
// carry every progress message to every top-level window; HWND_TOPMOST,
// HWND_MESSAGE and the like are no windows). When the set is full, the
// windows in it that are gone make room first; with 64 live subscribers a
// further window is refused and gets no progress. False when refused or
// already there.
bool Subscribe(SubscriberSet& set, HWND window);

// The set the welcome page keeps for the whole process.
SubscriberSet& ProcessSubscriberSet();

// Posts MSG_PROGRESS (wParam = value, lParam 0) to every window of the set, in
// ascending handle order; the result of each post is not checked.
void BroadcastToSubscribers(const SubscriberSet& set, int value);
void BroadcastToSubscribers(int value);  // over ProcessSubscriberSet()
