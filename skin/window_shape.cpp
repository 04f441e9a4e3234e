/*
 * Turns a shape's point table into a polygon region and hands it to the window.
 */
#include "skin/window_shape.h"

#include "platform/gdi_handles.h"

bool ApplyWindowShape(HWND window, const WindowShape& shape) {
    POINT points[kShapePoints];
    // CreatePolygonRgn takes POINT, so each ShapePoint is copied into one.
    for (int i = 0; i < kShapePoints; ++i) points[i] = POINT{shape.points[i].x, shape.points[i].y};
    RegionHandle region(CreatePolygonRgn(points, kShapePoints, WINDING));
    if (!region || !SetWindowRgn(window, region.get(), FALSE)) return false;
    region.release();  // the window's now
    return true;
}
