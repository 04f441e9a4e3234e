// A small set of window handles kept in ascending order, without duplicates,
// in a fixed array. Portable: handles are stored as unsigned integers of
// pointer size. No locking; SubscriberSet (subscribers.h) adds that.
#pragma once

#include <cstddef>
#include <cstdint>

class HandleSet {
public:
    static constexpr size_t kCapacity = 64;  // handles

    // False when the handle is already there or the set is full (then the
    // set is unchanged).
    bool Insert(uintptr_t handle);
    // False when the handle is not there.
    bool Erase(uintptr_t handle);
    bool Contains(uintptr_t handle) const;

    size_t size() const { return count_; }
    // The handles in ascending order.
    const uintptr_t* begin() const { return handles_; }
    const uintptr_t* end() const { return handles_ + count_; }

private:
    // Index of the first stored handle not below `handle`.
    size_t LowerBound(uintptr_t handle) const;

    uintptr_t handles_[kCapacity] = {};
    size_t count_ = 0;
};
