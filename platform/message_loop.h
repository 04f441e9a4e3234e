// A per-thread message loop with pre-translate filters and idle handlers, as
// the pages expect it: a modeless page registers itself as a filter (to give
// the dialog manager its keyboard messages) and as an idle handler.
//
// Fixed capacity: a loop holds at most kCapacity filters and kCapacity idle
// handlers; adding one more fails.
#pragma once

#include <windows.h>

class MessageFilter {
public:
    // True when the message was consumed (then it is not translated and
    // dispatched).
    virtual bool PreTranslateMessage(MSG& message) = 0;

protected:
    ~MessageFilter() = default;
};

class IdleHandler {
public:
    // Called while the queue is empty, with the number of idle calls since
    // the last message that restarts idle processing (0 first). True asks to
    // be called again before the loop waits.
    virtual bool OnIdle(int idleCount) = 0;

protected:
    ~IdleHandler() = default;
};

class MessageLoop {
public:
    static constexpr int kCapacity = 8;

    // False when full (or already there for the filters and handlers alike).
    bool AddMessageFilter(MessageFilter* filter);
    bool RemoveMessageFilter(MessageFilter* filter);
    bool AddIdleHandler(IdleHandler* handler);
    bool RemoveIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT and answers its wParam. While no message waits, the
    // idle handlers run with a rising count until none asks for more; a
    // GetMessageW error (-1) is ignored; each message is offered to the
    // filters (newest first) and, unless one consumes it, translated and
    // dispatched.
    int Run();

private:
    bool OnIdle(int idleCount);
    bool PreTranslate(MSG& message);

    MessageFilter* filters_[kCapacity] = {};
    IdleHandler* idleHandlers_[kCapacity] = {};
    int filterCount_ = 0;
    int handlerCount_ = 0;
};

// The loop registered for the calling thread; null when none is.
MessageLoop* CurrentMessageLoop();
// Registers `loop` for the calling thread (null removes it).
void SetCurrentMessageLoop(MessageLoop* loop);
