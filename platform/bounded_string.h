// A fixed-capacity, always NUL-terminated string. Every operation that would
// not fit fails and leaves the string as it was: a path is never silently
// cut into a different path. No allocation, no exceptions; portable (the host
// tests use it with char16_t, Windows code with wchar_t and char).
#pragma once

#include <cstddef>

template <typename CharT>
constexpr size_t TextLength(const CharT* text) {
    size_t n = 0;
    while (text[n] != CharT(0)) ++n;
    return n;
}

// The copying behind BoundedString, once per character type rather than once
// per capacity: the installer holds strings of a dozen capacities.
namespace bounded_string_detail {

// Copies `count` units of `text` to `to` front to back and terminates them.
template <typename CharT>
[[gnu::noinline]] void CopyUnits(CharT* to, const CharT* text, size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = text[i];
    to[count] = CharT(0);
}

// BoundedString::append: `count` units of `text` after the `length` units at
// `buffer`, which holds `capacity` units with the terminator; false, with
// nothing changed, when they do not fit.
template <typename CharT>
[[gnu::noinline]] bool AppendUnits(CharT* buffer, size_t& length, size_t capacity, const CharT* text, size_t count) {
    if (count >= capacity - length) return false;
    CopyUnits(buffer + length, text, count);
    length += count;
    return true;
}

// BoundedString::append of a terminated `text`, as AppendUnits.
template <typename CharT>
[[gnu::noinline]] bool AppendText(CharT* buffer, size_t& length, size_t capacity, const CharT* text) {
    return AppendUnits(buffer, length, capacity, text, TextLength(text));
}

}  // namespace bounded_string_detail

template <typename CharT, size_t Capacity>  // Capacity in units, terminator included
class BoundedString {
    static_assert(Capacity > 0, "room for the terminator");

public:
    BoundedString() { buffer_[0] = CharT(0); }

    const CharT* c_str() const { return buffer_; }
    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    static constexpr size_t capacity() { return Capacity; }
    CharT operator[](size_t i) const { return buffer_[i]; }

    void clear() {
        length_ = 0;
        buffer_[0] = CharT(0);
    }

    // `text` may be this string's own text or lie inside it (s.assign(s.c_str()
    // + n) drops the first n units): it is copied front to back, and a unit
    // is never written before it has been read.
    bool assign(const CharT* text) {
        const size_t count = TextLength(text);
        if (count >= Capacity) return false;
        bounded_string_detail::CopyUnits(buffer_, text, count);
        length_ = count;
        return true;
    }

    bool append(const CharT* text) { return bounded_string_detail::AppendText(buffer_, length_, Capacity, text); }

    // Appends count units of text (which need not be terminated).
    bool append(const CharT* text, size_t count) {
        return bounded_string_detail::AppendUnits(buffer_, length_, Capacity, text, count);
    }

    bool push_back(CharT c) { return append(&c, 1); }

    // Shortens the text; a length past the end changes nothing.
    void truncate(size_t length) {
        if (length < length_) {
            length_ = length;
            buffer_[length_] = CharT(0);
        }
    }

    // For Windows calls that fill the buffer themselves: writable storage of
    // capacity() units. Call resync() afterwards.
    CharT* writable() { return buffer_; }

    // Takes the text written into writable() up to its terminator. False when
    // there is none within capacity() units: the text did not fit, and the
    // string is left empty rather than cut short.
    bool resync() {
        for (size_t n = 0; n < Capacity; ++n) {
            if (buffer_[n] == CharT(0)) {
                length_ = n;
                return true;
            }
        }
        clear();
        return false;
    }

private:
    CharT buffer_[Capacity];
    size_t length_ = 0;
};
