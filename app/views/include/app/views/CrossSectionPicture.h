#pragma once

#include "app/views/CrossSectionProfile.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ViewRaster.h"

namespace zy {
struct ViewDisplaySettings;
}

namespace zy::views {

// What a cross-section graph asks of the panel that holds it: the picture's visible part and
// geometry, and the plane on display. The observation panel implements it over its pseudo-colour
// view and the application's colour image.
class CrossSectionSource {
public:
    virtual ~CrossSectionSource() = default;
    // The inclusive image rectangle that the pseudo-colour view shows: 0, or the view's code (4
    // without an image).
    virtual int GetVisibleImageRect(PixelRect& out) const = 0;
    virtual CrossSectionViewGeometry ViewGeometry() const = 0;
    virtual CrossSectionPlane Plane() const = 0;
    // Whether the panel shows data (the cursor profile is drawn only then).
    virtual bool ShowsData() const = 0;
};

// The picture of one cross-section graph without its window: the stored picture (grid, then the
// profiles of the marks, then of the two-point lines) redrawn on demand, and the painted picture
// (the stored one plus the profile through the pixel under the mouse, in black).
class CrossSectionPicture {
public:
    static constexpr ZyColorRef kBackground = 0x00FAFAFA;
    static constexpr ZyColorRef kGridColor = 0x00999999;

    // Replaces the stored picture by an empty one of the client size: 0, or 5 when none can be made.
    int RecreateBuffer(int width, int height);
    const ViewRaster& Stored() const { return m_stored; }

    // Redraws the stored picture. 5 without a stored picture or settings, -1 without a source, the
    // source's code when the visible rectangle cannot be had; else the first failing step's code.
    int Redraw(const CrossSectionSource* source, const ViewDisplaySettings* settings);
    // The painted picture into `target` (of the client size): the stored picture copied by the
    // drawing library (a missing library leaves it out), then the cursor profile. 0 or a code.
    int Paint(ViewRaster& target, const DrawingLibrary* library, const CrossSectionSource* source,
              const ViewDisplaySettings* settings) const;

    // A mark or line is drawn when it is selected, or when nothing is selected.
    static bool IsDrawn(const ViewDisplaySettings& settings, int selected);

private:
    static void DrawStrokes(ViewRaster& raster, const std::vector<ProfileStroke>& strokes, ZyColorRef color);

    ViewRaster m_stored;
};

} // namespace zy::views
