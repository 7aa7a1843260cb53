/*
 * Draws a cross-section graph in two layers. Redraw renders the grid and the profiles of the
 * stored marks and lines into a buffer, and Paint copies that buffer to a target and adds the
 * profile at the cursor on top. The cursor profile never enters the buffer, so it can follow the
 * cursor without a Redraw. RecreateBuffer has to succeed first, since both methods return 5
 * without a buffer.
 */
#include "app/views/CrossSectionPicture.h"

#include "app/views/DrawingCalls.h"
#include "app/views/ViewDisplaySettings.h"

#include <algorithm>

namespace zy::views {

int CrossSectionPicture::RecreateBuffer(int width, int height) {
    // A size of 0 or less is raised to 1 pixel, so a collapsed window still gets a buffer.
    if (!m_stored.Create(std::max(width, 1), std::max(height, 1))) return 5;
    m_stored.Fill(kBackground);
    return 0;
}

// While anything is selected, only selected items are drawn; with no selection all are. Marks and
// lines are searched together, so one selected line also hides every unselected mark.
bool CrossSectionPicture::IsDrawn(const ViewDisplaySettings& settings, int selected) {
    if (selected != 0) return true;
    const int marks = std::clamp<int>(settings.markCount, 0, kMaxPointMarks);
    const int lines = std::clamp<int>(settings.lineCount, 0, kMaxTwoPointLines);
    for (int i = 0; i < marks; ++i)
        if (settings.marks[std::size_t(i)].selected != 0) return false;
    for (int i = 0; i < lines; ++i)
        if (settings.lines[std::size_t(i)].selected != 0) return false;
    return true;
}

void CrossSectionPicture::DrawStrokes(ViewRaster& raster, const std::vector<ProfileStroke>& strokes,
                                      ZyColorRef color) {
    for (const ProfileStroke& stroke : strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i)
            raster.Line(stroke[i - 1].x, stroke[i - 1].y, stroke[i].x, stroke[i].y, color);
}

int CrossSectionPicture::Redraw(const CrossSectionSource* source, const ViewDisplaySettings* settings) {
    // Every check that can fail comes before the Fill, so an error leaves the previous picture in
    // the buffer.
    if (!m_stored.IsCreated() || settings == nullptr) return 5;
    if (source == nullptr) return -1;
    PixelRect visible{};
    if (const int rc = source->GetVisibleImageRect(visible); rc != 0) return rc;

    const ZyDrawRect client{0, 0, m_stored.Width(), m_stored.Height()};
    m_stored.Fill(kBackground);
    // The grid goes in first so that the profiles lie over it.
    const CrossSectionGridLines grid =
        CrossSectionGrid(client, source->ViewGeometry(), settings->originX, settings->originY);
    for (int x : grid.xs)
        m_stored.Line(x, client.top, x, client.bottom, kGridColor);
    for (int y : grid.ys)
        m_stored.Line(client.left, y, client.right, y, kGridColor);

    const CrossSectionPlane plane = source->Plane();
    const CrossSectionProfile profile(plane, settings->regionMode, settings->lowerLimit, settings->upperLimit,
                                      client, visible);
    const int marks = std::clamp<int>(settings->markCount, 0, kMaxPointMarks);
    for (int i = 0; i < marks; ++i) {
        const PointMark& m = settings->marks[std::size_t(i)];
        if (IsDrawn(*settings, m.selected))
            DrawStrokes(m_stored, profile.PointProfile(m.imageX, m.imageY), m.color);
    }
    const int lines = std::clamp<int>(settings->lineCount, 0, kMaxTwoPointLines);
    for (int i = 0; i < lines; ++i) {
        const TwoPointLine& l = settings->lines[std::size_t(i)];
        if (IsDrawn(*settings, l.selected))
            DrawStrokes(m_stored, profile.LineProfile(l.imageX1, l.imageY1, l.imageX2, l.imageY2), l.color);
    }
    return 0;
}

int CrossSectionPicture::Paint(ViewRaster& target, const DrawingLibrary* library,
                               const CrossSectionSource* source, const ViewDisplaySettings* settings) const {
    if (!target.IsCreated() || settings == nullptr) return 5;
    if (!m_stored.IsCreated()) return 5;
    const ZyDrawRect rect{0, 0, target.Width(), target.Height()};
    target.Fill(kBackground);
    // The whole buffer is mapped onto the whole target, whose size may differ from it.
    int rc = DrawDc(library, target.Dc(), rect, m_stored.Dc(),
                    ZyDrawRect{0, 0, m_stored.Width(), m_stored.Height()});
    target.Flush();
    // A failed copy or a source without data ends here, without the cursor profile.
    if (rc != 0 || source == nullptr || !source->ShowsData()) return rc;
    PixelRect visible{};
    if (rc = source->GetVisibleImageRect(visible); rc != 0) return rc;
    const CrossSectionPlane plane = source->Plane();
    // Built on the target's rectangle, not the buffer's, so the cursor profile fits the size
    // actually painted.
    const CrossSectionProfile profile(plane, settings->regionMode, settings->lowerLimit, settings->upperLimit,
                                      rect, visible);
    DrawStrokes(target, profile.PointProfile(settings->cursorX, settings->cursorY), 0);
    return 0;
}

} // namespace zy::views
