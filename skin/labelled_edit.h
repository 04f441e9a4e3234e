// A page's system edit box ("EDIT"), named for assistive tools by the caption
// the page paints before it: the box keeps its class, window text, id and
// behaviour; only its answer to WM_GETOBJECT is ours (editable text, the
// caption as its name, its text as its value).
#pragma once

#include <windows.h>

#include "platform/window_base.h"

class LabelledEdit : public WindowBase {
public:
    // Takes over the window procedure of `edit` until it is destroyed.
    // `caption` is kept, not copied.
    void Attach(HWND edit, const wchar_t* caption);

protected:
    bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    bool Describe(AccessibleFacts& facts) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const wchar_t* caption_ = nullptr;
};
