// One small owner per kind of Windows handle: each closes its handle exactly
// once, when it goes out of scope.
#pragma once

#include <windows.h>

// Owns one handle of the kind Traits describes: the handle type, the value meaning none, and the
// call that closes it. Copying is deleted; moving hands the handle over and leaves the source
// empty.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // Closes the handle held now, then takes the other's, which is left empty.
        if (this != &other) reset(other.release());
        return *this;
    }

    bool valid() const { return handle_ != Traits::invalid(); }
    explicit operator bool() const { return valid(); }
    Handle get() const { return handle_; }
    // Closes any held handle first, so a call that writes its output handle here cannot leak the
    // previous one.
    Handle* receive() {
        reset();
        return &handle_;
    }
    // The caller now owns the handle and must close it; this owner is left empty and closes
    // nothing.
    Handle release() {
        Handle h = handle_;
        handle_ = Traits::invalid();
        return h;
    }
    // Closes only a valid handle, so resetting an empty owner calls no close function.
    void reset(Handle handle = Traits::invalid()) {
        if (valid()) Traits::close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::invalid();
};

struct KernelHandleTraits {  // processes, threads, events, mutexes
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseHandle(h); }
};

// Empty here is INVALID_HANDLE_VALUE, not null as for the kernel traits.
struct FileHandleTraits {  // CreateFileW: INVALID_HANDLE_VALUE on failure
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};

// Empty is INVALID_HANDLE_VALUE, and the handle is closed with FindClose rather than CloseHandle.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { FindClose(h); }
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { RegCloseKey(h); }
};

struct ModuleTraits {  // LoadLibraryExW: null on failure
    using Handle = HMODULE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { FreeLibrary(h); }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using RegKey = UniqueHandle<RegKeyTraits>;
using Module = UniqueHandle<ModuleTraits>;

// Both handles of a started process.
struct ProcessHandles {
    // Members are destroyed in reverse order, so the thread handle is closed before the process
    // handle.
    KernelHandle process;
    KernelHandle thread;
};
