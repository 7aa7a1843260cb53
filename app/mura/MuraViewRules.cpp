/*
 * Holds the view's small decisions as pure functions: the leading view, the zoom buttons, whether
 * a zoom tool stays chosen, and the cursor over the trim.
 */
#include "app/mura/MuraViewRules.h"

namespace zy {
namespace {
constexpr float kMaxZoom = 32.0f;
constexpr int kToolZoomIn = 0;
} // namespace

int MuraLeadingViewIndex(int kind) {
    switch (kind) {
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 2;
    default:
        return 1;
    }
}

MuraZoomButtons MuraZoomButtonStates(bool showsPicture, float zoom) {
    return {showsPicture && zoom<kMaxZoom, zoom> 1.0f};
}

bool MuraKeepsZoomTool(bool showsPicture, float zoom, int toolMode) {
    // At zoom 1 no tool is kept; at the largest zoom the zoom-in tool is dropped but another one
    // stays.
    return ((showsPicture && zoom < kMaxZoom) || toolMode != kToolZoomIn) && zoom > 1.0f;
}

MuraCursor MuraTrimCursor(int hitCode, bool held) {
    // Tested first, so a held grip overrides the resize cursors below; a held inside, code 8,
    // falls through to its own case.
    if (held && hitCode >= 0 && hitCode <= 7) return MuraCursor::HeldGrip;
    switch (hitCode) {
    case 0:
    case 3:
        return MuraCursor::DiagonalDown;
    case 1:
    case 2:
        return MuraCursor::DiagonalUp;
    case 4:
    case 5:
        return MuraCursor::Horizontal;
    case 6:
    case 7:
        return MuraCursor::Vertical;
    case 8:
        return held ? MuraCursor::Moving : MuraCursor::Move;
    default:
        return MuraCursor::Arrow;
    }
}

} // namespace zy
