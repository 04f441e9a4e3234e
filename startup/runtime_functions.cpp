// The few C library and compiler helper functions the installer's code, and
// the compiler on its behalf, call: defined here instead of taken from
// msvcrt.dll and libgcc, so the installer imports nothing from msvcrt.dll and
// links no object of libgcc.
//
// The installer starts without the C runtime's start-up code
// (startup/entry_point.cpp). Without it, an object of those libraries that
// only the link-time optimised code calls is read after the optimisation, and
// Debian's ld 2.40 then crashes (a segmentation fault). A function missing
// here shows as that crash, not as a silent import.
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

// The compiler registers a static object's destructor with atexit. The
// installer runs no exit handlers: every way out of it ends in ExitProcess
// (startup/entry_point.cpp, the pages' own ends). A registration is refused,
// so that none is imported from msvcrt.dll, where the optimised code's call
// would reach the import table instead of the function.
int atexit(void (*)(void)) { return -1; }

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

}  // extern "C"

// The stack probe the compiler calls at the start of a function whose frame
// takes more than a page (4096 bytes): touches every page from the current
// stack pointer down to the new frame's bottom, in order, so that the
// system's guard page below the stack moves down a page at a time instead of
// being skipped. The frame's size comes in eax (rax); every register is kept.
// The same code for both trees, with the registers' widths.
// A naked function: no prologue, the body is the whole routine; its name as
// the compiler calls it in both trees.
extern "C" __attribute__((naked, used)) void ProbeStack() asm("___chkstk_ms");
extern "C" void ProbeStack() {
#if defined(__x86_64__)
    asm(" pushq %rcx\n pushq %rax\n"
        " cmpq $0x1000, %rax\n"
        " leaq 24(%rsp), %rcx\n"  // the caller's stack pointer: past the two saved registers and the return address
        " jb 2f\n"
        "1: subq $0x1000, %rcx\n orq $0, (%rcx)\n"
        " subq $0x1000, %rax\n cmpq $0x1000, %rax\n ja 1b\n"
        "2: subq %rax, %rcx\n orq $0, (%rcx)\n"
        " popq %rax\n popq %rcx\n ret\n");
#else
    asm(" pushl %ecx\n pushl %eax\n"
        " cmpl $0x1000, %eax\n"
        " leal 12(%esp), %ecx\n"  // the caller's stack pointer: past the two saved registers and the return address
        " jb 2f\n"
        "1: subl $0x1000, %ecx\n orl $0, (%ecx)\n"
        " subl $0x1000, %eax\n cmpl $0x1000, %eax\n ja 1b\n"
        "2: subl %eax, %ecx\n orl $0, (%ecx)\n"
        " popl %eax\n popl %ecx\n ret\n");
#endif
}
