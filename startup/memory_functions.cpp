// The memory and string functions of the C library that the installer's
// code, and the compiler on its behalf, call: defined here instead of
// imported from msvcrt.dll, so the installer imports nothing from it.
//
// The installer starts without the C runtime's start-up code
// (startup/entry_point.cpp), so nothing of msvcrt.dll is linked before the
// link-time optimisation; an import from it that first appears in the
// optimised code crashes Debian's ld 2.40. A function missing here shows as
// that crash, not as a silent import.
//
// Compiled without link-time optimisation and without the compiler's
// built-in forms of these functions (startup/CMakeLists.txt), else it could
// turn the loops below into calls to themselves.
#include <stddef.h>

extern "C" {

// A forward byte copy ("rep movsb": fast on every processor of the last
// decade). Also right for an overlap with the destination below the source.
void* memcpy(void* to, const void* from, size_t size) {
    void* const result = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(size) : : "memory");
    return result;
}

void* memmove(void* to, const void* from, size_t size) {
    unsigned char* const target = static_cast<unsigned char*>(to);
    const unsigned char* const source = static_cast<const unsigned char*>(from);
    if (target <= source || target >= source + size) return memcpy(to, from, size);
    // The destination overlaps the source's end: copied from the last byte.
    while (size > 0) {
        --size;
        target[size] = source[size];
    }
    return to;
}

void* memset(void* to, int value, size_t size) {
    void* const result = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(size) : "a"(value) : "memory");
    return result;
}

int memcmp(const void* first, const void* second, size_t size) {
    const unsigned char* a = static_cast<const unsigned char*>(first);
    const unsigned char* b = static_cast<const unsigned char*>(second);
    for (; size > 0; --size, ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
    }
    return 0;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

}  // extern "C"
