/*
 * Keeps the fixed array sorted so that one binary search, LowerBound, serves lookup, insertion and
 * removal; Insert and Erase then shift the tail by one slot to open or close the gap.
 */
#include "skin/handle_set.h"

size_t HandleSet::LowerBound(uintptr_t handle) const {
    size_t low = 0, high = count_;
    while (low < high) {
        // Computed as low plus half the span so that low + high cannot overflow; for example, low
        // 3 and high 8 give mid 5.
        const size_t mid = low + (high - low) / 2;
        if (handles_[mid] < handle)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool HandleSet::Contains(uintptr_t handle) const {
    const size_t i = LowerBound(handle);
    return i < count_ && handles_[i] == handle;
}

bool HandleSet::Insert(uintptr_t handle) {
    const size_t i = LowerBound(handle);
    if ((i < count_ && handles_[i] == handle) || count_ == kCapacity) return false;
    for (size_t j = count_; j > i; --j) handles_[j] = handles_[j - 1];
    handles_[i] = handle;
    ++count_;
    return true;
}

bool HandleSet::Erase(uintptr_t handle) {
    const size_t i = LowerBound(handle);
    if (i == count_ || handles_[i] != handle) return false;
    for (size_t j = i + 1; j < count_; ++j) handles_[j - 1] = handles_[j];
    --count_;
    return true;
}
