/*
 * Keeps the set of windows that receive progress values, guarded by a slim reader/writer lock.
 * Insert and Erase take the lock exclusively, while Contains, size and Snapshot share it.
 * Subscribe screens out special handle values and dead windows. Broadcasts post MSG_PROGRESS to a
 * snapshot, so no lock is held while posting.
 */
#include "skin/subscribers.h"

#include <cstdint>

namespace {

SubscriberSet g_processSubscribers;

// Handles are stored as integers so that special values can be compared numerically.
uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }

class SharedLock {
public:
    explicit SharedLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
    ~SharedLock() { ReleaseSRWLockShared(&lock_); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    SRWLOCK& lock_;
};

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK& lock_;
};

}  // namespace

bool SubscriberSet::Insert(HWND window) {
    ExclusiveLock hold(lock_);
    return handles_.Insert(Key(window));
}

bool SubscriberSet::Erase(HWND window) {
    ExclusiveLock hold(lock_);
    return handles_.Erase(Key(window));
}

bool SubscriberSet::Contains(HWND window) const {
    SharedLock hold(lock_);
    return handles_.Contains(Key(window));
}

size_t SubscriberSet::size() const {
    SharedLock hold(lock_);
    return handles_.size();
}

// The lock is shared, so several readers can take snapshots at once while writers wait.
size_t SubscriberSet::Snapshot(HWND (&out)[kCapacity]) const {
    SharedLock hold(lock_);
    size_t n = 0;
    for (uintptr_t handle : handles_) out[n++] = reinterpret_cast<HWND>(handle);
    return n;
}

bool Subscribe(SubscriberSet& set, HWND window) {
    // The special handles: null and HWND_BOTTOM (1), HWND_TOPMOST,
    // HWND_NOTOPMOST and HWND_MESSAGE (-1 to -3), HWND_BROADCAST (0xFFFF).
    const uintptr_t key = Key(window);
    // uintptr_t(-3) and above covers the keys -3, -2 and -1.
    if (key <= 1 || key >= uintptr_t(-3) || window == HWND_BROADCAST || !IsWindow(window)) return false;
    // At capacity, windows destroyed since they subscribed are erased first to make room. If all
    // of them are still alive, Insert decides the outcome.
    if (set.size() == SubscriberSet::kCapacity) {
        HWND held[SubscriberSet::kCapacity];
        const size_t count = set.Snapshot(held);
        for (size_t i = 0; i < count; ++i) {
            // The snapshot's shared lock was already released, so each Erase takes the exclusive
            // lock on its own.
            if (!IsWindow(held[i])) set.Erase(held[i]);
        }
    }
    return set.Insert(window);
}

SubscriberSet& ProcessSubscriberSet() { return g_processSubscribers; }

void BroadcastToSubscribers(const SubscriberSet& set, int value) {
    HWND windows[SubscriberSet::kCapacity];
    const size_t count = set.Snapshot(windows);
    for (size_t i = 0; i < count; ++i) {
        // The value is widened through INT_PTR, so a negative value keeps its sign in WPARAM.
        // Posting does not wait for the receiver, and a post to a window destroyed since the
        // snapshot simply fails.
        PostMessageW(windows[i], MSG_PROGRESS, static_cast<WPARAM>(static_cast<INT_PTR>(value)), 0);
    }
}

// The one-argument form always broadcasts to the process-wide set that ProcessSubscriberSet
// answers.
void BroadcastToSubscribers(int value) { BroadcastToSubscribers(g_processSubscribers, value); }
