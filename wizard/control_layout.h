// One row of a page's or dialog's table of its controls (wizard/*_controls.h)
// and how a control is made from its row. The pages create their controls
// from their tables, and the skin gallery (tools/skin_gallery) builds its
// scenes from the same tables, so each place and look is written once.
#pragma once

#include <windows.h>

#include "skin/check_button.h"
#include "skin/image_controls.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/text_button.h"

struct ControlLayout {
    RECT rect;            // client pixels
    const wchar_t* name;  // window name; null where the page gives it at run time
    int id;               // control id, the one a skinned control's click carries
    int picture;          // SkinPicture of a picture or button; 0 for none
    // What the control says: a check box's label, or the text of a button's
    // or picture's art (its name for assistive tools); null for none.
    const wchar_t* label;
    DWORD style;
};

// A window of a system class (an edit box, a static text) and the window
// name the page gives it at run time (null: the row's).
struct SystemControl {
    HWND& hwnd;
    const wchar_t* className;
    const wchar_t* name = nullptr;
};

// Each kind of control made from its row, with `shown` added to the row's
// style (the gallery shows at once what a page shows later).
inline HWND CreateFromRow(CAlphaImage& control, HWND parent, const ControlLayout& row, DWORD shown) {
    return control.Create(parent, row.rect, row.name, row.style | shown, 0, row.id, row.picture, row.label);
}
// Created, then composed at the row's size.
inline HWND CreateFromRow(CNormalImage& control, HWND parent, const ControlLayout& row, DWORD shown) {
    const HWND created = control.Create(parent, row.rect, row.name, row.style | shown, 0, row.id);
    control.Build(row.picture, row.rect.right - row.rect.left, row.rect.bottom - row.rect.top);
    return created;
}
inline HWND CreateFromRow(CPngButton& control, HWND parent, const ControlLayout& row, DWORD shown) {
    return control.Create(parent, row.rect, row.name, row.style | shown, 0, row.id, row.picture, row.label);
}
inline HWND CreateFromRow(CheckButtonBase& control, HWND parent, const ControlLayout& row, DWORD shown) {
    return control.Create(parent, row.rect, row.name, row.style | shown, 0, row.id, row.label);
}
inline HWND CreateFromRow(TextButtonBase& control, HWND parent, const ControlLayout& row, DWORD shown) {
    return control.Create(parent, row.rect, row.name, row.style | shown, 0, row.id);
}
inline HWND CreateFromRow(CPercentStatic& control, HWND parent, const ControlLayout& row, DWORD shown) {
    return control.Create(parent, row.rect, row.name, row.style | shown, 0);
}
inline HWND CreateFromRow(const SystemControl& control, HWND parent, const ControlLayout& row, DWORD shown) {
    control.hwnd = CreateWindowExW(
        0, control.className, control.name != nullptr ? control.name : row.name, row.style | shown, row.rect.left,
        row.rect.top, row.rect.right - row.rect.left, row.rect.bottom - row.rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), GetModuleHandleW(nullptr), nullptr);
    return control.hwnd;
}

// Creates `controls` from the rows of `table`, the first from the first row
// and so on, in the table's order: the order of creation is the controls'
// z-order and tab order. A table with more or fewer rows than `controls`
// does not compile.
template <class... Controls>
void CreateFromTable(HWND parent, const ControlLayout (&table)[sizeof...(Controls)], DWORD shown,
                     Controls&&... controls) {
    const ControlLayout* row = table;
    (CreateFromRow(controls, parent, *row++, shown), ...);
}
