#pragma once

namespace zy {

// Index in the mura window's view list (0 data, 1 L* edge, 2 uneven L*, 3 C* edge, 4 uneven C*) of
// the result view the others follow when the view of this kind was clicked last: the data view
// and the L* edge view lead with the L* edge view.
int MuraLeadingViewIndex(int activeViewKind);

struct MuraZoomButtons {
    bool zoomIn = false;
    bool zoomOutFitPan = false;
};

// Zoom in while a picture is shown and the zoom is below its limit; zoom out, fit and pan once zoomed.
MuraZoomButtons MuraZoomButtonStates(bool showsPicture, float zoom);

// After a release on a view: whether the chosen zoom tool stays (false: back to no tool), so that a
// zoom tool is dropped at zoom 1 and zoom in when it has reached its limit.
bool MuraKeepsZoomTool(bool showsPicture, float zoom, int toolMode);

enum class MuraCursor { Arrow, DiagonalDown, DiagonalUp, Horizontal, Vertical, Move, Moving, HeldGrip };

// The pointer over the data view's trim rectangle by hit code (-1 none, 0..8); held: a press on the
// rectangle is held (from the press to the release), which shows the held grip or the moving hand
// instead of the grip's direction.
MuraCursor MuraTrimCursor(int hitCode, bool held);

} // namespace zy
