#include "platform/message_loop.h"

#include "platform/loop_rules.h"

namespace {

// The loop of each thread, in a slot of the thread-local storage the system
// keeps (a C++ thread_local would bring in the threads library, about 30 KB
// when tried). Both start as zeros (no .data for them): g_slot is read only
// once the one-time allocation has succeeded, since 0 is a valid slot too.
INIT_ONCE g_slotOnce = INIT_ONCE_STATIC_INIT;
DWORD g_slot;

BOOL CALLBACK AllocateSlot(PINIT_ONCE, PVOID, PVOID*) {
    g_slot = TlsAlloc();
    return g_slot != TLS_OUT_OF_INDEXES;
}

// The slot, or TLS_OUT_OF_INDEXES when the system has none left.
DWORD LoopSlot() {
    if (!InitOnceExecuteOnce(&g_slotOnce, AllocateSlot, nullptr, nullptr)) return TLS_OUT_OF_INDEXES;
    return g_slot;
}

// Adds `item` to a fixed list unless it is there or the list is full.
template <typename T>
bool AddTo(T* (&items)[MessageLoop::kCapacity], int& count, T* item) {
    if (item == nullptr || count == MessageLoop::kCapacity) return false;
    for (int i = 0; i < count; ++i) {
        if (items[i] == item) return false;
    }
    items[count++] = item;
    return true;
}

template <typename T>
bool RemoveFrom(T* (&items)[MessageLoop::kCapacity], int& count, T* item) {
    for (int i = 0; i < count; ++i) {
        if (items[i] != item) continue;
        for (int j = i + 1; j < count; ++j) items[j - 1] = items[j];
        items[--count] = nullptr;
        return true;
    }
    return false;
}

}  // namespace

bool MessageLoop::AddMessageFilter(MessageFilter* filter) { return AddTo(filters_, filterCount_, filter); }
bool MessageLoop::RemoveMessageFilter(MessageFilter* filter) { return RemoveFrom(filters_, filterCount_, filter); }
bool MessageLoop::AddIdleHandler(IdleHandler* handler) { return AddTo(idleHandlers_, handlerCount_, handler); }
bool MessageLoop::RemoveIdleHandler(IdleHandler* handler) { return RemoveFrom(idleHandlers_, handlerCount_, handler); }

bool MessageLoop::OnIdle(int idleCount) {
    bool more = false;
    // A handler may remove itself while called: walk a copy.
    IdleHandler* handlers[kCapacity];
    const int count = handlerCount_;
    for (int i = 0; i < count; ++i) handlers[i] = idleHandlers_[i];
    for (int i = 0; i < count; ++i) more = handlers[i]->OnIdle(idleCount) || more;
    return more;
}

bool MessageLoop::PreTranslate(MSG& message) {
    MessageFilter* filters[kCapacity];
    const int count = filterCount_;
    for (int i = 0; i < count; ++i) filters[i] = filters_[i];
    for (int i = count - 1; i >= 0; --i) {
        if (filters[i]->PreTranslateMessage(message)) return true;
    }
    return false;
}

int MessageLoop::Run() {
    bool doIdle = true;
    int idleCount = 0;
    MSG message = {};
    for (;;) {
        while (doIdle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) doIdle = false;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) continue;  // an error: nothing was retrieved
        if (got == 0) break;      // WM_QUIT
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (IsIdleMessage(message.message)) {
            doIdle = true;
            idleCount = 0;
        }
    }
    return static_cast<int>(message.wParam);
}

MessageLoop* CurrentMessageLoop() {
    const DWORD slot = LoopSlot();
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<MessageLoop*>(TlsGetValue(slot));
}

void SetCurrentMessageLoop(MessageLoop* loop) {
    const DWORD slot = LoopSlot();
    if (slot != TLS_OUT_OF_INDEXES) TlsSetValue(slot, loop);
}
