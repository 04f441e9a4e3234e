// The cut-corner outlines of the small dialogs. Portable.
//
// Points are in window pixels, in the order they go to CreatePolygonRgn
// (winding fill). The top corners are cut by 2 pixels; the bottom corners by
// 3 on the 300 x 150 dialogs and by 2 on the finish page.
#pragma once

struct ShapePoint {
    int x, y;
};

constexpr int kShapePoints = 8;

struct WindowShape {
    int width, height;
    ShapePoint points[kShapePoints];
};

// Cancel confirmation (CQuitDlg) and message dialog (CCommonDlg).
constexpr WindowShape kDialogShape = {
    300, 150, {{0, 2}, {2, 0}, {298, 0}, {300, 2}, {300, 147}, {297, 150}, {3, 150}, {0, 147}}};

// Finish page (CFinishDlg).
constexpr WindowShape kFinishShape = {
    306, 93, {{0, 2}, {2, 0}, {304, 0}, {306, 2}, {306, 91}, {304, 93}, {2, 93}, {0, 91}}};
