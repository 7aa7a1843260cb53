#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/views/DrawingLibrary.h"

#include <cairo.h>

#include <string>

namespace zy {

class PseudoColorViewState;

// The entry of the contour colour list that level k takes: k + 1, never past the list's end.
int ContourPenIndex(int level, int levels);
// The five number formats of the layout spots' labels: "%d", "[%d]", "<%d>", "-%d-", "\"%d\"".
std::string FormatSpotNumber(int format, int number);
// Where the number of a panel spot frame goes: right of the frame while it fits in the client,
// else above it, else below it. right is the frame's right edge before its 2-pixel widening.
void SpotFrameLabelPosition(int left, int top, int right, int bottom, int clientRight, int& x, int& y);
// Where the number of a layout spot goes, for the drawn rectangle (l, t, r, b), the target width and
// the range's left, top and bottom in data pixels.
void LayoutSpotLabelPosition(int l, int t, int r, int b, int targetWidth, int rangeLeft, int rangeTop,
                             int rangeBottom, int& x, int& y);

// Paints the pseudo-colour view onto a cairo context: picture, contours, spot frames, colour-shift
// arrows, grid, marks and lines with the cross-hair, layout spots, rubber band, diagram rectangle
// and the value tip, each shape through the drawing library. Keeps a cairo copy of the picture,
// made again when the state renders a new one. The same calls draw the picture copies.
class PseudoColorPainter {
public:
    PseudoColorPainter() = default;
    ~PseudoColorPainter();
    PseudoColorPainter(const PseudoColorPainter&) = delete;
    PseudoColorPainter& operator=(const PseudoColorPainter&) = delete;

    void SetLibrary(const views::DrawingLibrary* library) { m_library = library; }
    void SetOutputSettings(const DataOutputSettings& settings) { m_output = settings; }
    // Data converted by luminance have no chromaticity to shift: no arrows.
    void SetLuminanceConverted(bool converted) { m_luminanceConverted = converted; }

    // The whole paint into the client rectangle; the first failing step ends it. Draws nothing
    // without a library (the window's background stays).
    int Paint(cairo_t* dc, PseudoColorViewState& state);

    int DrawPicture(cairo_t* dc, PseudoColorViewState& state, ZyDrawRect rect);
    int DrawContours(cairo_t* dc, const PseudoColorViewState& state);
    int DrawSpotFrames(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect);
    int DrawGrid(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect);
    int DrawPointMarks(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect);
    int DrawTwoPointLines(cairo_t* dc, const PseudoColorViewState& state, int left, int top);
    int DrawLayoutSpots(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect);
    // The result of the last arrow drawn; 0 when none.
    int DrawColorShiftArrows(cairo_t* dc, const PseudoColorViewState& state);

private:
    cairo_surface_t* PictureSurface(const PseudoColorViewState& state);

    const views::DrawingLibrary* m_library = nullptr;
    DataOutputSettings m_output;
    bool m_luminanceConverted = false;
    cairo_surface_t* m_surface = nullptr;
    int m_surfaceGeneration = -1;
};

} // namespace zy
