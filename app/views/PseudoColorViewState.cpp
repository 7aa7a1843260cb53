/*
 * Holds the working state of a square picture view: zoom and origin, the rendered picture, contour
 * lines, marks, two-point lines, and the mouse and key handling that changes them. Most lasting
 * values live in the record bound by SetDisplaySettings, so that must come first; Store hands them
 * on through the reference bound with it. RebuildImage measures the value range, fixes the limits,
 * then makes contours and picture and has the host refresh what depends on them. A press saves the
 * starting point and the selected items, moves are computed from those saved values, and the
 * release commits the result. Codes are passed along with 0 as success, and a chain of steps stops
 * at its first failure.
 */
#include "app/views/PseudoColorViewState.h"

#include "app/core/ColorImage.h"
#include "app/core/ObservationOperations.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace zy {

// The second twenty entries repeat the first twenty in the same order. GetFreeMarkColor relies on
// this: slot j + 20 stands for the second use of the colour in slot j, so a change to one half
// must be made in the other.
const std::array<std::uint32_t, 40> kMarkColorTable = {
    0x000000FF, 0x00336600, 0x00FFFF03, 0x00FF0000, 0x00FF33FF, 0x000368FF, 0x0003FFCD, 0x00FFCC00,
    0x00CD0066, 0x00CC99FF, 0x00359AFF, 0x0000FF33, 0x00FF9933, 0x00CC00CC, 0x00FFCCFF, 0x0033CCFF,
    0x0066CC00, 0x00FF6600, 0x00CC00FF, 0x006633FF, 0x000000FF, 0x00336600, 0x00FFFF03, 0x00FF0000,
    0x00FF33FF, 0x000368FF, 0x0003FFCD, 0x00FFCC00, 0x00CD0066, 0x00CC99FF, 0x00359AFF, 0x0000FF33,
    0x00FF9933, 0x00CC00CC, 0x00FFCCFF, 0x0033CCFF, 0x0066CC00, 0x00FF6600, 0x00CC00FF, 0x006633FF,
};

namespace {

constexpr int kNoData = 4;
// This code and the next one are expected back from AddPointMark and AddTwoPointLine; LeftDown
// answers them with a message to the user instead of the internal error.
constexpr int kMarksFull = 21;
constexpr int kLinesFull = 22;
// Zoom is in percent: 100 shows the whole picture, and 3200 shows one thirty-second of its width.
constexpr int kMinZoom = 100;
constexpr int kMaxZoom = 3200;
constexpr int kDeleteKey = 127; // the toolkit's code of the Delete key

bool Between(int v, int a, int b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Orders two arbitrary corners so that left <= right and top <= bottom, which lets a drag run in
// any direction.
PixelRect Normalized(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The language library's text with its one "%d" replaced: the text is never used as a format.
std::string FormatCount(std::string text, int count) {
    // Only the first "%d" is replaced, and a text without one comes back unchanged.
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

} // namespace

PseudoColorViewState::PseudoColorViewState() = default;

// With m_zoom at 141.42 and the record at 141 the result is 141.42; if the record then changes to
// 200, the whole parts differ and the result is 200.
double PseudoColorViewState::Zoom() const {
    // The record's zoom is the truth: a project read after the picture was made brings its own. The
    // fraction a zoom step leaves is kept while the record agrees with it.
    if (m_settings == nullptr || static_cast<int>(m_zoom) == m_settings->zoom) return m_zoom;
    return std::clamp<double>(m_settings->zoom, kMinZoom, kMaxZoom);
}

// Both pointers are kept, not copied, so the record and the reference must outlive their use here.
// A null record leaves the earlier binding in place, while a null reference is accepted and turns
// Store into a no-op.
int PseudoColorViewState::SetDisplaySettings(ViewDisplaySettings* record, DisplaySettingsRef* ref) {
    if (record == nullptr) return 0;
    m_settings = record;
    m_ref = ref;
    // One colour-mode field is the truth; the mirror follows it.
    record->colorModeMirror = record->colorMode;
    m_zoom = std::clamp<double>(record->zoom, kMinZoom, kMaxZoom);
    return 0;
}

// Negative sizes become 0, which ToImageOffset treats as having no window to map from.
void PseudoColorViewState::SetClientSize(int width, int height) {
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
}

// Without a reference there is nowhere to store to, and this counts as success.
int PseudoColorViewState::Store() {
    if (m_ref == nullptr) return 0;
    return StoreDisplaySettings(*m_ref);
}

// ---- coordinate maps ------------------------------------------------------------------------------

int PseudoColorViewState::VisibleSpan() const {
    // Number of image pixels that fit across the window at the current zoom, rounded: a picture of
    // 512 at 200 percent gives 256, at 141.42 percent 362. Without a picture it is -1, which the
    // maps below test for.
    const int n = PictureSize();
    if (n <= 0) return -1;
    return static_cast<int>(n / (Zoom() / 100.0) + 0.5);
}

// Scales a window position to a distance in image pixels from the view's origin; the origin itself
// is not added. The product is taken in 64 bits so that it can't overflow before the division.
int PseudoColorViewState::ToImageOffset(int v, Axis axis) const {
    const int s = VisibleSpan();
    const int extent = axis == Horizontal ? m_clientWidth : m_clientHeight;
    if (s < 0 || extent <= 0) return -1;
    // The last window pixel is pinned to the last visible image pixel, because truncation can fall
    // short of it: with 512 visible pixels in a window of 300, position 299 would give 510 instead
    // of 511.
    if (v == extent - 1) return s - 1;
    return static_cast<int>(static_cast<long long>(v) * s / extent);
}

// With a picture present the result is a valid pixel index even for positions outside the window;
// -1 comes back only when there is no picture. For an origin of 100 and 256 visible pixels in a
// window of 1024, position 10 gives offset 2 and so pixel 102.
int PseudoColorViewState::WindowToImage(int v, Axis axis) const {
    const int n = PictureSize();
    if (n <= 0) return -1;
    const int offset = ToImageOffset(v, axis);
    const int origin = m_settings == nullptr ? 0
                       : axis == Horizontal  ? m_settings->originX
                                             : m_settings->originY;
    return std::clamp(origin + offset, 0, n - 1);
}

// Gives the window position where an image pixel starts. The result isn't clamped, so a pixel
// scrolled out of view maps to a negative position or one past the window's end.
int PseudoColorViewState::ImageToWindow(int p, Axis axis) const {
    const int s = VisibleSpan();
    if (s <= 0) return -1;
    const int origin = m_settings == nullptr ? 0
                       : axis == Horizontal  ? m_settings->originX
                                             : m_settings->originY;
    const int extent = axis == Horizontal ? m_clientWidth : m_clientHeight;
    // With an origin of 100 and 256 visible pixels in a window of 1024, pixel 102 gives 2 * 1024 /
    // 256 = 8.
    return static_cast<int>(static_cast<long long>(p - origin) * extent / s);
}

// The corners are inclusive: right and bottom are the last visible pixels, not one past them.
int PseudoColorViewState::GetVisibleImageRect(PixelRect& out) const {
    if (PictureSize() <= 0) return kNoData;
    out = {WindowToImage(0, Horizontal), WindowToImage(0, Vertical),
           WindowToImage(m_clientWidth - 1, Horizontal), WindowToImage(m_clientHeight - 1, Vertical)};
    return 0;
}

int PseudoColorViewState::PublishVisibleRect() {
    PixelRect visible{};
    if (const int code = GetVisibleImageRect(visible); code != 0) return code;
    // The host gets an exclusive right and bottom, so visible pixels 0 to 255 are published as 0
    // to 256.
    m_host->PublishVisibleRect({visible.left, visible.top, visible.right + 1, visible.bottom + 1});
    return 0;
}

// ---- picture --------------------------------------------------------------------------------------

int PseudoColorViewState::CreateImageBitmap(int size) {
    m_picture.Destroy();
    const int code = m_picture.Create(size, size);
    if (code != 0) return code;
    m_picture.Fill(0);
    ++m_pictureGeneration;
    return 0;
}

// Finds the value range of what the region mode covers: the whole picture, the checked spots or
// the visible area. The outputs start inverted, maximum at the lowest float and minimum at the
// highest, so that the first spot measured replaces both.
int PseudoColorViewState::MeasureValueRange(float& maximum, float& minimum) const {
    maximum = -FLT_MAX;
    minimum = FLT_MAX;
    if (m_image == nullptr || m_settings == nullptr) return kNoData;
    // On a first rebuild the range is measured before RenderImage has made a picture, so the
    // image's own width stands in.
    const int n = PictureSize() > 0 ? PictureSize() : m_image->Width();
    const auto measureWhole = [&](const PixelRect& rect) {
        ColorImage::RectStatistics s{};
        // A nonzero result means the statistics were filled in, the reverse of the 0-is-success
        // codes used elsewhere here.
        if (m_image->GetRectStatistics(rect, s) != 0) {
            maximum = s.maximum;
            minimum = s.minimum;
        } else {
            maximum = minimum = 0.0f;
        }
    };
    // Works on a local copy, so falling back to the whole picture doesn't change the mode kept in
    // the record.
    int mode = m_settings->regionMode;
    if (mode == 1 && std::none_of(m_settings->spots.begin(), m_settings->spots.end(),
                                  [](const SpotEntry& e) { return e.checked != 0; }))
        mode = 0; // nothing checked: the whole picture, rather than an inverted range
    switch (mode) {
    case 0:
        measureWhole({0, 0, n - 1, n - 1});
        break;
    case 1:
        for (const SpotEntry& e : m_settings->spots) {
            if (e.checked == 0) continue;
            ColorImage::RectStatistics s{};
            if (m_image->GetRectStatistics({e.left, e.top, e.right, e.bottom}, s) != 0) {
                maximum = std::max(maximum, s.maximum);
                minimum = std::min(minimum, s.minimum);
            } else {
                maximum = minimum = 0.0f;
            }
        }
        break;
    case 2: {
        PixelRect visible{};
        if (const int code = GetVisibleImageRect(visible); code != 0) return code;
        measureWhole(visible);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Runs the full chain from values to picture. A failing step skips the ones after it, but the view
// is repainted on each path past the first check, and the first failing code of the final chain is
// returned.
int PseudoColorViewState::RebuildImage() {
    if (m_image == nullptr || m_settings == nullptr || m_image->Width() <= 0) return kNoData;
    ViewDisplaySettings& s = *m_settings;
    float maximum = 0, minimum = 0;
    if (const int code = MeasureValueRange(maximum, minimum); code != 0) {
        m_host->RepaintView();
        return code;
    }
    // The measured extremes are kept apart from the limits, so they stay available when a limit is
    // fixed by hand.
    s.measuredMaximum = maximum;
    s.measuredMinimum = minimum;
    // Each limit is chosen on its own. With values from 0.2 to 812.5, an automatic lower limit and
    // a fixed upper limit of 1000, the scale runs from 0.2 to 1000.
    const float upper = s.upperLimitAutomatic != 0 ? maximum : s.upperLimit;
    const float lower = s.lowerLimitAutomatic != 0 ? minimum : s.lowerLimit;
    // The contours and the panel read the limits in use from the settings.
    s.upperLimit = upper;
    s.lowerLimit = lower;

    ColorImage::DisplaySettings display;
    display.levels = s.tones;
    display.upperLimit = upper;
    display.lowerLimit = lower;
    display.overColor = s.overColor;
    display.underColor = s.underColor;
    display.errorColor = s.errorColor;
    display.excludedSpotColor = s.invalidPixelColor;
    display.showExcludedSpots = s.invalidPixelsShown;
    m_image->SetDisplaySettings(display);

    int lastLimitCode = 0;
    // Checked entries take the scale's limits in every region mode. Entry numbers count from 1, as
    // the range check against the region count below shows.
    for (const SpotEntry& e : s.spots) {
        if (e.checked != 0) lastLimitCode = m_image->SetRegionLimits(e.number, {upper, lower});
        // Outside the region mode the regions take the scale's limits: a limit fixed in the graph
        // settings is the statistics table's limit too, an automatic one the region's own extreme.
        if (s.regionMode != 1 && e.number >= 1 && e.number <= int(m_image->Regions().size()))
            m_image->SetRegionLimitModes(e.number, s.upperLimitAutomatic != 0 ? 1 : 0,
                                         s.lowerLimitAutomatic != 0 ? 1 : 0);
    }
    if (lastLimitCode != 0) {
        m_host->RepaintView();
        return lastLimitCode;
    }
    // The argument is the reverse of the field: colour mode 0 passes 1, and other modes pass 0.
    m_image->BuildColorTable(s.colorMode == 0 ? 1 : 0);
    int code = RebuildContours();
    if (code == 0) code = RenderImage();
    if (code == 0) code = m_host->UpdateCrossSections();
    if (code == 0) code = m_host->RepaintCrossSectionMargins();
    if (code == 0) code = m_host->InvalidateCrossSections();
    m_host->RepaintView();
    return code;
}

// Renders the image into a bit buffer and makes the picture from it. Only square images are
// accepted, since a single size n serves for both axes throughout the coordinate maps.
int PseudoColorViewState::RenderImage() {
    if (m_image == nullptr || m_settings == nullptr) return kNoData;
    const int n = m_image->Width();
    if (n <= 0 || m_image->Height() != n) return kNoData;
    m_picture.Destroy();
    // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes, so a row of 510 pixels takes
    // 1532 bytes rather than 1530; the buffer must be sized by the stride, not by three bytes a
    // pixel.
    const std::size_t bytes = std::size_t(DibStride(n, 24)) * std::size_t(n);
    // The buffer is kept between renders and allocated again only when the image size changes.
    if (m_renderBits.size() != bytes) {
        try {
            m_renderBits.assign(bytes, 0);
        } catch (const std::bad_alloc&) {
            // An empty buffer fails the size test above on the next call, so the allocation is
            // then tried again.
            m_renderBits.clear();
            return 2;
        }
    }
    int code = m_image->RenderImage(m_renderBits.data(), m_settings->regionMode);
    if (code == 0) code = m_picture.CreateFromBits(m_renderBits.data(), n, n);
    // Counted up even when rendering failed, because the earlier picture was destroyed above
    // either way.
    ++m_pictureGeneration;
    return code;
}

int PseudoColorViewState::RebuildContours() {
    // Contours are computed only in view mode 0 with contours switched on; in other cases the list
    // is emptied.
    int code = 0;
    if (m_settings != nullptr && m_settings->viewMode == 0 && m_settings->contoursShown == 1)
        code = ComputeContourSegments();
    else
        m_contours.clear(); // lines of an earlier picture are never shown over a later one
    m_host->RepaintView();
    return code;
}

// Fills m_contours with segments in image coordinates. The values are sampled on a grid asked for
// at window resolution. A missing picture or an empty window gives no lines and isn't an error.
int PseudoColorViewState::ComputeContourSegments() {
    m_contours.clear();
    if (m_image == nullptr || m_settings == nullptr) return kNoData;
    const int n = PictureSize();
    const int w = m_clientWidth, h = m_clientHeight;
    if (n <= 0 || w <= 0 || h <= 0) return 0;
    // Samples in two passes: the first call, without a buffer, only tells the grid's size, and the
    // second fills the buffer allocated from it. The rectangle and wanted size must be the same in
    // both, or the buffer wouldn't fit the data.
    const auto sample = [&](const PixelRect& rect, ColorImage::GridSize wanted, float upper, float lower) {
        const ColorImage::GridSize grid = m_image->SampleGridValues(rect, wanted, nullptr);
        if (grid.columns <= 0 || grid.rows <= 0) return 0;
        try {
            m_gridValues.assign(std::size_t(grid.columns) * std::size_t(grid.rows), 0.0f);
        } catch (const std::bad_alloc&) {
            return 1;
        }
        m_image->SampleGridValues(rect, wanted, m_gridValues.data());
        return AddContourSegments(m_gridValues.data(), grid.columns, grid.rows, upper, lower, rect);
    };
    const ViewDisplaySettings& s = *m_settings;
    switch (s.regionMode) {
    case 0:
        return sample({0, 0, n - 1, n - 1}, {w, h}, s.upperLimit, s.lowerLimit);
    case 2: {
        PixelRect visible{};
        if (const int code = GetVisibleImageRect(visible); code != 0) return code;
        return sample(visible, {w, h}, s.upperLimit, s.lowerLimit);
    }
    case 1:
        // All spots are contoured here, whether checked or not.
        for (std::size_t i = 0; i < s.spots.size(); ++i) {
            const SpotEntry& e = s.spots[i];
            // Both edges are scaled and rounded before subtracting, so that touching spots share
            // one edge with no gap. In a picture of 512 and a window of 300, pixels 100 to 199
            // start at 59 and end at 117, a width of 58, and a spot starting at 200 begins at 117.
            const int x0 = static_cast<int>(double(e.left) * w / n + 0.5);
            const int y0 = static_cast<int>(double(e.top) * h / n + 0.5);
            const int cw = static_cast<int>(double(e.right + 1) * w / n + 0.5) - x0;
            const int ch = static_cast<int>(double(e.bottom + 1) * h / n + 0.5) - y0;
            ColorImage::Limits limits;
            // Regions count from 1, so spot index i asks for region i + 1. Each spot is contoured
            // between its own limits rather than the scale's.
            if (const int code = m_image->GetRegionLimits(int(i) + 1, limits); code != 0) return code;
            if (const int code =
                    sample({e.left, e.top, e.right, e.bottom}, {cw, ch}, limits.upper, limits.lower);
                code != 0)
                return code;
        }
        return 0;
    default:
        return 0;
    }
}

// Contours one sampled grid and appends the lines to m_contours. It doesn't clear the list, as the
// spots of region mode 1 are added one after another; ComputeContourSegments clears it once at the
// start.
int PseudoColorViewState::AddContourSegments(const float* grid, int columns, int rows, float upper,
                                             float lower, const PixelRect& rect) {
    // A grid under 2 x 2 cells has no cell to contour (and would divide by zero).
    if (columns < 2 || rows < 2) return 0;
    // The counts passed are of cells, one less than the samples in each direction. A result other
    // than 1 is taken as no lines, not as a failure.
    if (ComputeContours(m_contourGrid, columns - 1, grid, rows - 1, m_settings->contourLevels,
                        rect.right - rect.left, rect.bottom - rect.top, upper, lower) != 1)
        return 0;
    // Segments come relative to the rectangle with y growing upwards, so y is flipped here. For
    // rows 100 to 199, a y of 0 lands on 200 and a y of 99 on 101.
    for (const ContourSegment& g : m_contourGrid.m_segments)
        m_contours.push_back(
            {rect.left + g.x1, rect.bottom - g.y1 + 1, rect.left + g.x2, rect.bottom - g.y2 + 1, g.level});
    return 0;
}

// ---- tools, cursors and hit tests -----------------------------------------------------------------

int PseudoColorViewState::GetEffectiveTool(int button, const ViewKeys& keys) const {
    // Works out the tool in force from the selected one, the button (0 none, 1 left, 2 right) and
    // the keys. The overrides run in order and later ones win: Space turns a tool into pan, but
    // Ctrl+Shift with the left button then still gives zoom in.
    if (m_settings == nullptr) return -1;
    int t = m_settings->tool;
    // At 100 percent the whole picture is visible and there is nothing to pan.
    if (keys.space && Zoom() > 100.0) t = OBS_TOOL_PAN;
    if (button == 1 && keys.ctrl && keys.shift) t = OBS_TOOL_ZOOM_IN;
    // The right button never carries the selected tool: it zooms out with Ctrl+Shift and otherwise
    // does nothing.
    if (button == 2) t = keys.ctrl && keys.shift ? OBS_TOOL_ZOOM_OUT : -1;
    const bool crossSection = m_settings->viewMode == 1;
    if (crossSection && button == 1 && keys.shift && !keys.ctrl) t = OBS_TOOL_ADD_MARK;
    // Marks and lines can be added only in view mode 1, so elsewhere those tools act as no tool.
    // This comes last to catch them wherever they were set.
    if (!crossSection && (t == OBS_TOOL_ADD_MARK || t == OBS_TOOL_ADD_LINE)) t = OBS_TOOL_NONE;
    return t;
}

// Builds the cursor in layers, each replacing the one before: the tool, then the item under the
// pointer in view mode 1, then the Ctrl+Shift zoom, then a pan in progress.
int PseudoColorViewState::CursorFor(int tool, const ViewKeys& keys) const {
    if (m_settings == nullptr) return CURSOR_NONE;
    const bool crossSection = m_settings->viewMode == 1;
    int id = CURSOR_NONE;
    switch (tool) {
    case OBS_TOOL_NONE:
        id = CURSOR_ARROW;
        break;
    case OBS_TOOL_ZOOM_IN:
        id = CURSOR_ZOOM_IN;
        break;
    case OBS_TOOL_ZOOM_OUT:
        id = CURSOR_ZOOM_OUT;
        break;
    case OBS_TOOL_PAN:
        id = CURSOR_PAN;
        break;
    case OBS_TOOL_ADD_MARK:
        id = crossSection ? CURSOR_ADD : CURSOR_NONE;
        break;
    default:
        break;
    }
    if (crossSection) {
        // Shift promises a new mark, but the item test below can still replace this cursor,
        // matching LeftDown, where Shift on an item selects it instead of adding a mark.
        if (keys.shift) id = CURSOR_ADD;
        if (tool == OBS_TOOL_NONE) {
            int part = -1, direction = -1;
            if (HitTestPointMark(m_mouseX, m_mouseY) >= 0) {
                id = m_leftDown ? CURSOR_MOVING_ITEM : CURSOR_OVER_ITEM;
            } else if (HitTestTwoPointLine(m_mouseX, m_mouseY, &part, &direction) >= 0) {
                // Indexed by the direction from HitTestTwoPointLine, so the order must stay
                // vertical, horizontal, falling, rising.
                static constexpr int kByDirection[4] = {CURSOR_END_VERTICAL, CURSOR_END_HORIZONTAL,
                                                        CURSOR_END_FALLING, CURSOR_END_RISING};
                if (part == 2)
                    id = m_leftDown ? CURSOR_MOVING_ITEM : CURSOR_OVER_ITEM;
                else
                    id = m_leftDown ? CURSOR_MOVING_END : kByDirection[std::clamp(direction, 0, 3)];
            }
        }
    }
    if (!(tool == -1 && !crossSection) && keys.ctrl && keys.shift) {
        if (m_leftDown)
            id = CURSOR_ZOOM_IN;
        else if (m_rightDown)
            id = CURSOR_ZOOM_OUT;
        else
            id = CURSOR_TWO_BUTTON_ZOOM;
    }
    if (id == CURSOR_PAN && m_leftDown) id = CURSOR_PANNING;
    // A mouse position of -1 is what HideCursorTip leaves when the pointer is off the view.
    return m_mouseX != -1 ? id : CURSOR_NONE;
}

// Picks the tool as GetEffectiveTool does for no pressed button; CursorFor looks at the pressed
// buttons and Ctrl+Shift itself.
int PseudoColorViewState::CurrentCursor(const ViewKeys& keys) const {
    if (m_settings == nullptr) return CURSOR_NONE;
    int t = m_settings->tool;
    if (keys.space && Zoom() > 100.0) t = OBS_TOOL_PAN;
    if (m_settings->viewMode != 1 && (t == OBS_TOOL_ADD_MARK || t == OBS_TOOL_ADD_LINE)) t = OBS_TOOL_NONE;
    return CursorFor(t, keys);
}

// Returns the index of the first mark whose box of 10 by 10 window pixels contains the point, or
// -1. The box is measured in the window, so marks are as easy to hit at any zoom; where boxes
// overlap, the lower index wins.
int PseudoColorViewState::HitTestPointMark(int x, int y) const {
    if (m_settings == nullptr || m_settings->viewMode != 1) return -1;
    for (int i = 0; i < m_settings->markCount && i < kMaxPointMarks; ++i) {
        const PointMark& m = m_settings->marks[std::size_t(i)];
        const int mx = ImageToWindow(m.imageX, Horizontal), my = ImageToWindow(m.imageY, Vertical);
        if (x >= mx - 5 && x <= mx + 4 && y >= my - 5 && y <= my + 4) return i;
    }
    return -1;
}

// Returns the first line within 5 window pixels of the point, or -1. The part is 0 for the first
// end, 1 for the second and 2 for the body; both outputs may be null and are left untouched on a
// miss.
int PseudoColorViewState::HitTestTwoPointLine(int x, int y, int* part, int* direction) const {
    if (m_settings == nullptr || m_settings->viewMode != 1) return -1;
    for (int i = 0; i < m_settings->lineCount && i < kMaxTwoPointLines; ++i) {
        const TwoPointLine& l = m_settings->lines[std::size_t(i)];
        const int x1 = ImageToWindow(l.imageX1, Horizontal), y1 = ImageToWindow(l.imageY1, Vertical);
        const int x2 = ImageToWindow(l.imageX2, Horizontal), y2 = ImageToWindow(l.imageY2, Vertical);
        int hit = -1;
        // The ends are tested before the body, since the body passes through them and would
        // otherwise hide them.
        if (std::abs(x - x1) <= 5 && std::abs(y - y1) <= 5) {
            hit = 0;
        } else if (std::abs(x - x2) <= 5 && std::abs(y - y2) <= 5) {
            hit = 1;
        } else {
            // Orders the ends from left to right, so that the slope is computed over a positive
            // width.
            const bool firstLeft = x1 <= x2;
            const int j = firstLeft ? x1 : x2, ly = firstLeft ? y1 : y2;
            const int k = firstLeft ? x2 : x1, iy = firstLeft ? y2 : y1;
            if (k > j) {
                // The distance is tested along y and then along x, because on a steep line a small
                // sideways miss is a large vertical one. From (100,100) to (110,300) the slope is
                // 20; at (108,200) the line's y is 260, 60 away, but its x is 105, only 3 away, so
                // it is a hit. A slope of 0 skips the second test, which divides by it.
                const double m = double(iy - ly) / double(k - j);
                const double c = ly - m * j;
                if (x >= j && x <= k && std::abs(y - static_cast<int>(m * x + c)) <= 5)
                    hit = 2;
                else if (m != 0.0 && Between(y, ly, iy) && std::abs(x - static_cast<int>((y - c) / m)) <= 5)
                    hit = 2;
            } else if (x >= j - 5 && x <= k + 5 && Between(y, ly, iy)) {
                // Both ends share one window column, so there is no slope; the point need only be
                // within 5 pixels sideways and between the two ends.
                hit = 2;
            }
        }
        if (hit < 0) continue;
        if (part != nullptr) *part = hit;
        // The result is 0 for vertical, 1 for horizontal, 2 for falling and 3 for rising towards
        // the right. Window y grows downwards, so a right end with the smaller y is rising.
        if (direction != nullptr) {
            const bool firstLeft = x1 <= x2;
            const int leftY = firstLeft ? y1 : y2, rightY = firstLeft ? y2 : y1;
            *direction = x1 == x2 ? 0 : y1 == y2 ? 1 : rightY < leftY ? 3 : 2;
        }
        return i;
    }
    return -1;
}

// Picks a colour for a new mark or line so that each of the twenty colours is used once before one
// is given a second time. Marks and lines draw from the same table.
std::uint32_t PseudoColorViewState::GetFreeMarkColor() const {
    std::array<bool, 40> used{};
    const auto count = [&used](std::uint32_t color) {
        for (int j = 0; j < 20; ++j)
            if (kMarkColorTable[std::size_t(j)] == color) {
                // Two items in the first colour take slots 0 and 20, and the next free slot is 1.
                // A third use sets slot 20 again, and a colour that isn't in the table takes no
                // slot.
                used[std::size_t(used[std::size_t(j)] ? j + 20 : j)] = true;
                return;
            }
    };
    if (m_settings != nullptr) {
        for (int i = 0; i < m_settings->markCount && i < kMaxPointMarks; ++i)
            count(m_settings->marks[std::size_t(i)].color);
        for (int i = 0; i < m_settings->lineCount && i < kMaxTwoPointLines; ++i)
            count(m_settings->lines[std::size_t(i)].color);
    }
    for (std::size_t slot = 0; slot < used.size(); ++slot)
        if (!used[slot]) return kMarkColorTable[slot];
    // All forty slots are taken, so the first colour is given out again.
    return 0x000000FF;
}

// ---- zoom and pan ---------------------------------------------------------------------------------

int PseudoColorViewState::SetZoom(int x, int y, int keep, double percent, int windowX, int windowY) {
    // Sets the zoom about image pixel (x, y). With keep 0 that pixel stays under window position
    // (windowX, windowY); otherwise it becomes the top left corner as far as the picture's edges
    // allow, and the window position isn't used.
    if (m_settings == nullptr) return kNoData;
    ViewDisplaySettings& s = *m_settings;
    const double p = std::clamp(percent, double(kMinZoom), double(kMaxZoom));
    // The fraction is kept here while the record takes the whole percent; Zoom() joins the two.
    m_zoom = p;
    const int k = static_cast<int>(p);
    // The whole percent is unchanged, so the origin stays and nothing is redrawn.
    if (k == s.zoom) return Store();
    const int n = PictureSize();
    if (n <= 0) return kNoData;
    // z is the side of the enlarged picture, and a and b are the view's corner within it. For n =
    // 512, 200 percent, x = 300 and keep 0: z = 1024, a = 600 - 300 = 300, and the origin becomes
    // 512 * 300 / 1024 = 150.
    const long long z = static_cast<long long>(n * p / 100.0 + 0.5);
    long long a = z * x / n, b = z * y / n;
    if (keep == 0) {
        a -= x;
        b -= y;
    }
    // Holds the corner between 0 and z - n, so that a view of n enlarged pixels never runs past
    // the picture. With z = 1024 and n = 512 a corner of 1000 is pulled back to 512.
    a = std::max(a, 0LL);
    if (z - a < n) a = z - n;
    b = std::max(b, 0LL);
    if (z - b < n) b = z - n;
    long long cx = n * a / z, cy = n * b / z;
    const int oldZoom = s.zoom;
    // Must be written before the correction below: ToImageOffset works through Zoom(), which
    // returns the record's old percent while the record disagrees with m_zoom.
    s.zoom = k;
    if (keep == 0) {
        // Keep the clicked pixel under the pointer.
        const auto correct = [&](long long& c, int pixel, int offset) {
            if (c + offset == pixel) return;
            const long long delta = pixel - (c + offset);
            c += delta;
            // Zooming out widens the view, so holding the pixel in place can push it past an edge.
            // For n = 512 in a window of 512, pixel 200 at position 400 going from 200 to 141.42
            // percent has offset 282; the origin would be -82 and is set to 0.
            if (oldZoom > k) {
                c = std::max(c, 0LL);
                if (z - z * c / n < n && !(delta == 1 && pixel == n - 1)) c = (z - n) * n / z;
            }
        };
        correct(cx, x, ToImageOffset(windowX, Horizontal));
        correct(cy, y, ToImageOffset(windowY, Vertical));
    }
    // The whole picture is visible at 100 percent, so any other origin would shift it out of the
    // window.
    if (k == kMinZoom) {
        s.originX = s.originY = 0;
    } else if (cx >= 0 && cx < n && cy >= 0 && cy < n) {
        s.originX = static_cast<int>(cx);
        s.originY = static_cast<int>(cy);
    }
    int code = 0;
    // In this mode the value range comes from the visible area, which the zoom has just changed.
    // The range is refreshed before the diagram and the contours, as the contours are drawn
    // between its limits.
    if (s.regionMode == 2) {
        code = m_host->RefreshVisibleAreaRange();
        if (code == 0) code = m_host->UpdateChromaticityDiagram();
        if (code == 0) code = RebuildContours();
    }
    m_host->RepaintView();
    if (s.rulersShown != 0) m_host->RepaintRulerMargins();
    m_host->RepaintReadout();
    // The new zoom is stored even if a refresh failed, but the refresh's code is the one reported.
    const int stored = Store();
    return code != 0 ? code : stored;
}

// Moves the view's top left corner, keeping the view inside the picture. MouseMove calls it
// throughout a pan; the work that depends on the visible area waits for LeftUp.
int PseudoColorViewState::SetOrigin(int x, int y) {
    const int n = PictureSize();
    if (n <= 0 || m_settings == nullptr) return kNoData;
    const double z = Zoom() / 100.0;
    // The largest origin is the picture size less the visible part: 512 at 200 percent gives (1024
    // - 512) / 2 = 256, and at 100 percent 0.
    const int largest = static_cast<int>((n * z - n) / z + 0.5);
    m_settings->originX = std::clamp(x, 0, std::max(largest, 0));
    m_settings->originY = std::clamp(y, 0, std::max(largest, 0));
    m_host->RepaintView();
    if (m_settings->rulersShown != 0) m_host->RepaintRulerMargins();
    m_host->RepaintReadout();
    return Store();
}

// ---- tip, selection -------------------------------------------------------------------------------

int PseudoColorViewState::HideCursorTip() {
    // The value -1 means that the pointer is off the view; CursorFor then shows no cursor.
    m_mouseX = m_mouseY = -1;
    m_tipShown = 0;
    if (m_settings != nullptr) {
        m_settings->cursorX = m_settings->cursorY = -1;
        m_settings->cursorValue = -1.0f;
    }
    m_host->RepaintView();
    m_host->RepaintReadout();
    return m_host->InvalidateCrossSections();
}

// Clears the flags over the whole arrays, not just the entries in use, and forgets the grabbed
// line.
int PseudoColorViewState::ClearMarkSelection() {
    if (m_settings != nullptr) {
        for (PointMark& m : m_settings->marks)
            m.selected = 0;
        for (TwoPointLine& l : m_settings->lines)
            l.selected = 0;
    }
    m_lineIndex = m_linePart = -1;
    int code = 0;
    if (m_host->CrossSectionsVisible()) code = m_host->RedrawCrossSections();
    m_host->RepaintView();
    return code;
}

void PseudoColorViewState::ClearDragRect() {
    m_dragRect = {0, 0, 0, 0};
    m_host->RepaintView();
}

// Leaves exactly the given entry checked. The index counts from 0, and the call does nothing
// outside region mode 1 or for an index out of range.
void PseudoColorViewState::SelectSpotEntry(int index) {
    if (m_settings == nullptr || m_settings->regionMode != 1 || index < 0 ||
        index >= int(m_settings->spots.size()))
        return;
    for (std::size_t i = 0; i < m_settings->spots.size(); ++i)
        m_settings->spots[i].checked = int(i) == index ? 1 : 0;
    m_host->RepaintView();
    PublishVisibleRect();
}

void PseudoColorViewState::OnTipTimer() {
    if (m_tipShown == 0 || Now() - m_lastMoveTime <= 2000) return;
    // Once more than 2000 units of Now() have passed without a move, each call takes 10 off.
    // Starting from 100, the tenth call hides the tip and resets the level for the next time.
    m_fadeLevel -= 10;
    if (m_fadeLevel <= 0) {
        m_tipShown = 0;
        m_fadeLevel = 100;
    }
    m_host->RepaintView();
}

// The number put into the text is the capacity of the list that is full.
void PseudoColorViewState::ShowListFull(int stringId) {
    // Shown only when the view's caption loads too, as the other cross-section messages.
    std::string caption, text;
    if (m_host->LoadText(res::IDS_TAB_CROSS_SECTION, caption) && m_host->LoadText(stringId, text))
        m_host->ShowWarning(stringId, FormatCount(text, stringId == res::IDS_MARKS_FULL ? kMaxPointMarks
                                                                                        : kMaxTwoPointLines));
}

// ---- mouse ----------------------------------------------------------------------------------------

int PseudoColorViewState::MouseMove(int x, int y, const ViewKeys& keys) {
    // Truncation moves the position back by one, except at 0: 10 becomes 9.5 and then 9, while 0
    // becomes -0.5 and then 0. The press and drag positions use x and y without this shift.
    m_mouseX = static_cast<int>(x - 0.5);
    m_mouseY = static_cast<int>(y - 0.5);
    if (!Bound()) {
        m_host->ShowInternalError(kNoData);
        return kNoData;
    }
    ViewDisplaySettings& s = *m_settings;
    const int e = GetEffectiveTool(m_leftDown ? 1 : m_rightDown ? 2 : 0, keys);
    // During a drag the pointer can leave the window. The drag goes on with the clamped position,
    // and the tip is hidden only at the end of the method, as HideCursorTip resets the cursor
    // pixel that the drag still needs.
    const bool outside = x < 0 || y < 0 || x >= m_clientWidth || y >= m_clientHeight;
    const int cx = std::clamp(x, 0, std::max(m_clientWidth - 1, 0));
    const int cy = std::clamp(y, 0, std::max(m_clientHeight - 1, 0));
    m_mouseX = std::clamp(m_mouseX, 0, std::max(m_clientWidth - 1, 0));
    m_mouseY = std::clamp(m_mouseY, 0, std::max(m_clientHeight - 1, 0));
    m_tipShown = 1;
    m_fadeLevel = 100;
    m_lastMoveTime = Now();

    s.cursorX = WindowToImage(m_mouseX, Horizontal);
    s.cursorY = WindowToImage(m_mouseY, Vertical);
    s.cursorValue = -1.0f;
    if (m_image != nullptr && s.cursorX >= 0 && s.cursorY >= 0) {
        const std::vector<float>& plane = m_image->ValuePlane();
        const std::size_t at =
            std::size_t(s.cursorY) * std::size_t(m_image->Width()) + std::size_t(s.cursorX);
        // The plane is stored row by row, so a column past the width would read from the next row;
        // the column is therefore checked as well as the index. Without a value the readout keeps
        // -1.
        if (s.cursorX < m_image->Width() && at < plane.size()) s.cursorValue = plane[at];
    }
    m_host->RepaintReadout();

    int code = 0;
    if (m_leftDown != 0) {
        if (e == OBS_TOOL_NONE && s.viewMode == 1) {
            // The shift is measured from the press and applied to the saved copies, not to the
            // last position, so rounding doesn't add up over many moves and items return exactly
            // when the pointer does.
            int sx = ToImageOffset(cx, Horizontal) - m_downOffsetX;
            int sy = ToImageOffset(cy, Vertical) - m_downOffsetY;
            const int n = PictureSize();
            if (m_selectionSpanned) {
                // The whole selection stops at the image edge and keeps its shape.
                if (m_selectionBox.left + sx < 0) sx = -m_selectionBox.left;
                // With a box ending at 500 in a picture of 512, a shift of 30 is cut to 11.
                if (m_selectionBox.right + sx > n - 1) sx = n - 1 - m_selectionBox.right;
                if (m_selectionBox.top + sy < 0) sy = -m_selectionBox.top;
                if (m_selectionBox.bottom + sy > n - 1) sy = n - 1 - m_selectionBox.bottom;
            }
            // While a line's end is being dragged, selected marks stay where they are; with the
            // body grabbed, or no line at all, they move along.
            if (m_linePart != 0 && m_linePart != 1)
                for (int i = 0; i < s.markCount && code == 0; ++i)
                    if (s.marks[std::size_t(i)].selected != 0)
                        code = MovePointMark(*m_ref, i, m_savedMarks[std::size_t(i)].imageX + sx,
                                             m_savedMarks[std::size_t(i)].imageY + sy);
            if (code == 0 && s.lineCount > 0) {
                // Grabbing a line's body moves all selected lines, while grabbing an end changes
                // only that line.
                if (m_linePart == 2) {
                    for (int i = 0; i < s.lineCount && code == 0; ++i)
                        if (s.lines[std::size_t(i)].selected != 0) {
                            const TwoPointLine& o = m_savedLines[std::size_t(i)];
                            code = MoveTwoPointLine(*m_ref, i, o.imageX1 + sx, o.imageY1 + sy, o.imageX2 + sx,
                                                    o.imageY2 + sy);
                        }
                } else if ((m_linePart == 0 || m_linePart == 1) && m_lineIndex >= 0 &&
                           m_lineIndex < s.lineCount && s.lines[std::size_t(m_lineIndex)].selected != 0) {
                    // The end that isn't being dragged is passed as -1, -1.
                    code = m_linePart == 1
                               ? MoveTwoPointLine(*m_ref, m_lineIndex, -1, -1, s.cursorX, s.cursorY)
                               : MoveTwoPointLine(*m_ref, m_lineIndex, s.cursorX, s.cursorY, -1, -1);
                }
            }
            m_moved = 1;
        } else if (e == OBS_TOOL_NONE && s.viewMode == 3) {
            // This rectangle is in image pixels, unlike m_dragRect, which is in window pixels.
            const int x1 = WindowToImage(m_downX, Horizontal), y1 = WindowToImage(m_downY, Vertical);
            const int x2 = WindowToImage(cx, Horizontal), y2 = WindowToImage(cy, Vertical);
            m_diagramRect = Normalized(x1, y1, x2, y2);
        } else if (e == OBS_TOOL_ZOOM_IN) {
            m_dragRect = Normalized(m_downX, m_downY, cx, cy);
            m_dragRect.right = std::min(m_dragRect.right, m_clientWidth);
            m_dragRect.bottom = std::min(m_dragRect.bottom, m_clientHeight);
            // A rectangle under 6 window pixels either way is emptied, so LeftUp treats a slightly
            // shaky click as a click rather than a rectangle zoom.
            if (Zoom() >= kMaxZoom || m_dragRect.right - m_dragRect.left < 6 ||
                m_dragRect.bottom - m_dragRect.top < 6)
                m_dragRect = {0, 0, 0, 0};
        } else if (e == OBS_TOOL_PAN) {
            // Puts the image pixel grabbed at the press back under the pointer: if pixel 300 was
            // grabbed and the pointer is now at offset 120, the origin becomes 180.
            code = SetOrigin(m_downImageX - ToImageOffset(cx, Horizontal),
                             m_downImageY - ToImageOffset(cy, Vertical));
            if (code == 0) code = m_host->RepaintCrossSectionMargins();
        } else if (e == OBS_TOOL_ADD_LINE) {
            if (s.lineCount <= 0)
                code = kNoData;
            else if (m_linePart == 1 && m_lineIndex >= 0)
                code = MoveTwoPointLine(*m_ref, m_lineIndex, -1, -1, s.cursorX, s.cursorY);
        }
    }
    m_host->RepaintView();
    if (code == 0) code = m_host->InvalidateCrossSections();
    if (outside && code == 0) code = HideCursorTip();
    if (code != 0) m_host->ShowInternalError(code);
    return code;
}

// Widens the selection box by one selected mark. With no box yet, the first mark is only
// remembered through the caller's variables and the second one opens the box, so a lone mark
// without lines leaves m_selectionSpanned false.
void PseudoColorViewState::AddToSelectionBox(int x, int y, bool& pendingMark, int& firstX, int& firstY) {
    if (!m_selectionSpanned) {
        if (m_settings->markCount < 2) return;
        if (!pendingMark) {
            pendingMark = true;
            firstX = x;
            firstY = y;
            return;
        }
        m_selectionBox = Normalized(firstX, firstY, x, y);
        m_selectionSpanned = true;
        return;
    }
    if (x < m_selectionBox.left)
        m_selectionBox.left = x;
    else if (x > m_selectionBox.right)
        m_selectionBox.right = x;
    if (y < m_selectionBox.top)
        m_selectionBox.top = y;
    else if (y > m_selectionBox.bottom)
        m_selectionBox.bottom = y;
}

// Rebuilds the box around the selected items from their current positions and refreshes their
// saved copies. MouseMove uses the box to stop a group at the picture's edge without changing its
// shape.
void PseudoColorViewState::BuildSelectionBoxFromSaved(bool linesWhole) {
    const ViewDisplaySettings& s = *m_settings;
    m_selectionBox = {0, 0, 0, 0};
    m_selectionSpanned = false;
    for (int i = 0; i < s.lineCount; ++i) {
        const TwoPointLine& l = s.lines[std::size_t(i)];
        if (l.selected == 0) continue;
        // Without whole lines only the grabbed line's copy is refreshed, and lines add nothing to
        // the box.
        if (!linesWhole) {
            if (i == m_lineIndex) m_savedLines[std::size_t(i)] = l;
            continue;
        }
        m_savedLines[std::size_t(i)] = l;
        const PixelRect r = Normalized(l.imageX1, l.imageY1, l.imageX2, l.imageY2);
        if (!m_selectionSpanned) {
            m_selectionBox = r;
            m_selectionSpanned = true;
        } else {
            m_selectionBox = {std::min(m_selectionBox.left, r.left), std::min(m_selectionBox.top, r.top),
                              std::max(m_selectionBox.right, r.right),
                              std::max(m_selectionBox.bottom, r.bottom)};
        }
    }
    // Marks come after the lines on purpose: once a line has opened the box, even a single mark
    // widens it.
    bool pending = false;
    int firstX = 0, firstY = 0;
    for (int i = 0; i < s.markCount; ++i) {
        const PointMark& m = s.marks[std::size_t(i)];
        if (m.selected == 0) continue;
        m_savedMarks[std::size_t(i)] = m;
        AddToSelectionBox(m.imageX, m.imageY, pending, firstX, firstY);
    }
}

// Applies a click to the spots' checked flags: a plain click checks one spot alone, Shift or Ctrl
// toggles it, and a click that finds no region checks all. The scale, the spot list and, with all
// checked, the picture then follow.
int PseudoColorViewState::PickSpotEntry(const ViewKeys& keys) {
    ViewDisplaySettings& s = *m_settings;
    int region = -1;
    if (m_image->GetRegionAt(&region, s.cursorX, s.cursorY) == 0) {
        for (SpotEntry& e : s.spots)
            e.checked = 1;
    } else {
        if (region < 0 || region >= int(s.spots.size())) return 1;
        if (!keys.shift && !keys.ctrl) {
            for (std::size_t i = 0; i < s.spots.size(); ++i)
                s.spots[i].checked = int(i) == region ? 1 : 0;
        } else {
            SpotEntry& hit = s.spots[std::size_t(region)];
            const auto checkedCount = std::count_if(s.spots.begin(), s.spots.end(),
                                                    [](const SpotEntry& e) { return e.checked != 0; });
            if (hit.checked == 0)
                hit.checked = 1;
            else if (checkedCount > 1)
                hit.checked = 0; // the last checked entry stays
            for (const SpotEntry& e : s.spots)
                if (e.checked != 0) {
                    // Spots that are now checked together share the scale's limits and their
                    // automatic flags.
                    m_image->SetRegionLimitModes(e.number, s.upperLimitAutomatic, s.lowerLimitAutomatic);
                    m_image->SetRegionLimits(e.number, {s.upperLimit, s.lowerLimit});
                }
        }
        // The tab shown is that of the first checked spot, which isn't always the one clicked.
        for (std::size_t i = 0; i < s.spots.size(); ++i)
            if (s.spots[i].checked != 0) {
                m_host->SelectSpotTab(int(i));
                break;
            }
    }
    const bool allChecked =
        std::all_of(s.spots.begin(), s.spots.end(), [](const SpotEntry& e) { return e.checked != 0; });
    // With all spots checked, fixed limits are given up for automatic ones. The statistics and
    // flags must be set before the scale update and RebuildImage, which reads the flags to choose
    // its limits.
    if (allChecked) {
        m_image->UpdateRegionStatistics();
        s.upperLimitAutomatic = s.lowerLimitAutomatic = 1;
    }
    int code = m_host->UpdateScaleRange(2);
    if (code == 0) m_host->InvalidateScaleArea();
    if (code == 0 && allChecked) code = RebuildImage();
    if (code == 0) code = m_host->FillSpotList(0);
    m_host->RepaintView();
    return code;
}

// Selects what lies under the pointer, trying marks, then lines, then spots, and prepares the drag
// that may follow. A plain click on an item that is already selected changes no flags, so a group
// can be grabbed by any member.
int PseudoColorViewState::SelectAt(const ViewKeys& keys) {
    ViewDisplaySettings& s = *m_settings;
    const bool add = keys.shift || keys.ctrl;
    int code = 0;
    int part = -1;
    const int mark = HitTestPointMark(m_mouseX, m_mouseY);
    const int line = mark >= 0 ? -1 : HitTestTwoPointLine(m_mouseX, m_mouseY, &part, nullptr);
    if (mark >= 0) {
        PointMark& m = s.marks[std::size_t(mark)];
        if (add) {
            m.selected = 1;
            // Adding a mark ends an earlier grab of a line's end, so the next drag moves the
            // selection as a whole.
            if (m_linePart == 0 || m_linePart == 1) m_linePart = 2;
        } else if (m.selected == 0) {
            for (int i = 0; i < s.markCount; ++i)
                s.marks[std::size_t(i)].selected = i == mark ? 1 : 0;
            for (TwoPointLine& l : s.lines)
                l.selected = 0;
        }
        // Selected lines must move along with a grabbed mark, and MouseMove moves them only when
        // the part is 2.
        if (std::any_of(s.lines.begin(), s.lines.begin() + std::clamp<int>(s.lineCount, 0, kMaxTwoPointLines),
                        [](const TwoPointLine& l) { return l.selected != 0; }))
            m_linePart = 2;
    } else if (line >= 0) {
        m_lineIndex = line;
        m_linePart = part;
        TwoPointLine& l = s.lines[std::size_t(line)];
        if (add) {
            l.selected = 1;
        } else if (l.selected == 0) {
            for (int i = 0; i < s.lineCount; ++i)
                s.lines[std::size_t(i)].selected = i == line ? 1 : 0;
            for (PointMark& m : s.marks)
                m.selected = 0;
        }
    } else if (s.spots.size() >= 2 && s.regionMode == 1 && s.cursorX >= 0 && m_image != nullptr) {
        code = PickSpotEntry(keys);
    }
    // The saved copies are the reference of every move until the release.
    m_savedMarks = s.marks;
    m_savedLines = s.lines;
    BuildSelectionBoxFromSaved(true);
    // A click on neither a mark nor a line drops the selection and the box just built, so the drag
    // that follows moves nothing.
    if (mark < 0 && line < 0) {
        for (PointMark& m : s.marks)
            m.selected = 0;
        for (TwoPointLine& l : s.lines)
            l.selected = 0;
        m_lineIndex = m_linePart = -1;
        m_selectionSpanned = false;
    }
    if (code == 0 && m_host->CrossSectionsVisible()) {
        code = m_host->RedrawCrossSections();
        if (code == 0) code = m_host->RepaintCrossSectionMargins();
    }
    return code;
}

// Starts a left-button action. The press is saved as window position, offset and image pixel,
// because zooming needs the first and last, moving items the offset, and panning the image pixel.
int PseudoColorViewState::LeftDown(int x, int y, const ViewKeys& keys) {
    if (!Bound()) return kNoData;
    ViewDisplaySettings& s = *m_settings;
    int e = GetEffectiveTool(1, keys);
    m_downX = x;
    m_downY = y;
    m_downOffsetX = ToImageOffset(x, Horizontal);
    m_downOffsetY = ToImageOffset(y, Vertical);
    m_downImageX = WindowToImage(x, Horizontal);
    m_downImageY = WindowToImage(y, Vertical);
    m_dragRect = {0, 0, 0, 0};
    // Starting a new range wipes the old rectangle, and the tool of -1 keeps the branches below
    // from running.
    if (s.viewMode == 3 && e == OBS_TOOL_NONE && s.diagramRangeSelection != 0) {
        m_diagramRect = {0, 0, 0, 0};
        e = -1;
    }
    m_leftDown = 1;
    m_moved = 0;
    if (e == OBS_TOOL_ADD_MARK && s.tool == OBS_TOOL_NONE &&
        (HitTestPointMark(m_mouseX, m_mouseY) >= 0 ||
         HitTestTwoPointLine(m_mouseX, m_mouseY, nullptr, nullptr) >= 0))
        e = OBS_TOOL_NONE; // Shift+click on an item adds it to the selection

    int code = 0;
    if (e == OBS_TOOL_ADD_LINE) {
        code = AddTwoPointLine(*m_ref, s.cursorX, s.cursorY, s.cursorX, s.cursorY, GetFreeMarkColor());
        if (code == 0) {
            // The new line starts with both ends on the cursor pixel. Grabbing its second end lets
            // MouseMove stretch it; LeftUp removes it if it still has no length.
            m_lineIndex = s.lineCount - 1;
            m_linePart = 1;
        } else if (code == kLinesFull) {
            ShowListFull(res::IDS_LINES_FULL);
            // The press is cancelled so that later moves don't count as a drag.
            m_leftDown = 0;
            return code;
        }
    } else if (e == OBS_TOOL_ADD_MARK) {
        // With the mark tool, a click on an existing mark adds no second one on top.
        if (HitTestPointMark(m_mouseX, m_mouseY) < 0) {
            code = AddPointMark(*m_ref, s.cursorX, s.cursorY, GetFreeMarkColor());
            if (code == kMarksFull) {
                ShowListFull(res::IDS_MARKS_FULL);
                m_leftDown = 0;
                return code;
            }
            if (code == 0) code = m_host->UpdateCrossSections();
        }
    } else if (e == OBS_TOOL_NONE) {
        code = SelectAt(keys);
    }
    m_host->RepaintView();
    if (code != 0) m_host->ShowInternalError(code);
    return code;
}

// Refreshes what depends on the visible area after a zoom, and releases a tool that can go no
// further. It is meant to run after SetZoom, as it reads the new percent from the record.
int PseudoColorViewState::AfterZoom(int e) {
    ViewDisplaySettings& s = *m_settings;
    m_host->PostObservation(OBS_ENABLE_TOOLBAR, 1);
    int code = PublishVisibleRect();
    if (code == 0) code = m_host->UpdateCrossSections();
    if (code == 0) code = m_host->RepaintCrossSectionMargins();
    // Only a tool selected in the record is released; a Ctrl+Shift zoom made while another tool is
    // selected leaves that tool alone.
    if (e == OBS_TOOL_ZOOM_IN && s.tool == OBS_TOOL_ZOOM_IN && s.zoom >= kMaxZoom) {
        s.zoomInButton = 0;
        s.tool = OBS_TOOL_NONE;
        m_host->PostObservation(OBS_TOOL_RELEASED, 0);
    } else if (e == OBS_TOOL_ZOOM_OUT && (s.tool == OBS_TOOL_ZOOM_OUT || s.tool == OBS_TOOL_PAN) &&
               s.zoom <= kMinZoom) {
        // At 100 percent the pan tool has nothing to move either, so it is released together with
        // zoom out.
        s.zoomOutButton = 0;
        s.panButton = 0;
        s.tool = OBS_TOOL_NONE;
        m_host->PostObservation(OBS_TOOL_RELEASED, 0);
    }
    return code;
}

int PseudoColorViewState::LeftUp(int x, int y, const ViewKeys& keys) {
    (void)x;
    (void)y;
    if (m_leftDown == 0 || !Bound()) return 0;
    ViewDisplaySettings& s = *m_settings;
    // The tool is worked out again from the keys held at release, so it can differ from the one at
    // the press.
    int e = GetEffectiveTool(1, keys);
    m_leftDown = 0;
    if (s.viewMode == 3 && e == OBS_TOOL_NONE && s.diagramRangeSelection != 0) {
        m_diagramRect = {0, 0, 0, 0};
        e = -1;
    }
    const bool rectangleZoom = m_dragRect.right > m_dragRect.left && m_dragRect.bottom > m_dragRect.top;
    int code = 0;
    if (e == OBS_TOOL_NONE && s.viewMode == 1) {
        BuildSelectionBoxFromSaved(m_linePart == 2);
        m_lineIndex = m_linePart = -1;
        // Moves are stored through the reference once, at the release.
        code = Store();
        if (code == 0) code = m_host->UpdateCrossSections();
    } else if (e == OBS_TOOL_NONE && s.viewMode == 3) {
        code = m_host->UpdateChromaticityDiagram();
    } else if (e == OBS_TOOL_ZOOM_IN || e == OBS_TOOL_ZOOM_OUT) {
        if (!rectangleZoom) {
            // Two clicks double or halve the zoom. From 100 the steps are 141.42 and 200; starting
            // the second from the whole percent 141 would reach only 199, which is why the
            // fraction is kept.
            const double factor = e == OBS_TOOL_ZOOM_IN ? std::sqrt(2.0) : 1.0 / std::sqrt(2.0);
            code = SetZoom(m_downImageX, m_downImageY, 0, Zoom() * factor, m_downX, m_downY);
        } else {
            const int w = m_dragRect.right - m_dragRect.left, h = m_dragRect.bottom - m_dragRect.top;
            // The longer side of the rectangle decides, so in a square window all of it fits: 100
            // by 50 pixels in a window of 500 by 500 zooms by 5, not 10. SetZoom cuts the result
            // to the allowed range.
            const double zoom = w > h ? Zoom() * m_clientWidth / w : Zoom() * m_clientHeight / h;
            code = SetZoom(WindowToImage(m_dragRect.left, Horizontal),
                           WindowToImage(m_dragRect.top, Vertical), 1, zoom, m_downX, m_downY);
        }
        if (code == 0) code = AfterZoom(e);
    } else if (e == OBS_TOOL_PAN) {
        // SetOrigin leaves the visible-area range alone during the drag, so it is brought up to
        // date here, before the cross sections and the diagram.
        if (s.regionMode == 2) code = m_host->RefreshVisibleAreaRange();
        if (code == 0) code = m_host->UpdateCrossSections();
        if (code == 0) code = m_host->InvalidateCrossSections();
        if (code == 0) code = PublishVisibleRect();
        if (code == 0 && s.regionMode == 2) code = m_host->UpdateChromaticityDiagram();
    } else if (e == OBS_TOOL_ADD_LINE && s.lineCount > 0 && m_lineIndex >= 0 && m_lineIndex < s.lineCount) {
        TwoPointLine& l = s.lines[std::size_t(m_lineIndex)];
        if (l.imageX1 == l.imageX2 && l.imageY1 == l.imageY2) {
            // A click without a drag leaves no line.
            l = TwoPointLine{};
            // Lowering the count removes the right entry because LeftDown added this line as the
            // last one.
            --s.lineCount;
            m_lineIndex = -1;
            code = Store();
        } else {
            code = Store();
            if (code == 0) code = m_host->UpdateCrossSections();
        }
    }
    m_downX = m_downY = m_downImageX = m_downImageY = -1;
    m_dragRect = {0, 0, 0, 0};
    m_host->RepaintView();
    if (code != 0) m_host->ShowInternalError(code);
    return code;
}

// Only notes the press; the zoom out happens on release.
int PseudoColorViewState::RightDown(int x, int y) {
    m_rightDown = 1;
    m_moved = 0;
    m_rightX = x;
    m_rightY = y;
    return 0;
}

int PseudoColorViewState::RightUp(int x, int y, const ViewKeys& keys) {
    (void)x;
    (void)y;
    if (m_rightDown == 0) return 0;
    m_rightDown = 0;
    int code = 0;
    // The keys count at release, while the zoom is centred on the point of the press.
    if (keys.ctrl && keys.shift && Bound()) {
        code = SetZoom(WindowToImage(m_rightX, Horizontal), WindowToImage(m_rightY, Vertical), 0,
                       Zoom() / std::sqrt(2.0), m_rightX, m_rightY);
        if (code == 0) code = AfterZoom(OBS_TOOL_ZOOM_OUT);
    }
    m_rightX = m_rightY = -1;
    if (code != 0) m_host->ShowInternalError(code);
    return code;
}

// Deletes the selected marks and lines. The result tells whether the key was taken, not whether
// the work succeeded: with a tool active it is true although nothing is deleted, and failures are
// shown through the host.
bool PseudoColorViewState::KeyDown(int keyCode, const ViewKeys& keys) {
    (void)keys;
    if (keyCode != kDeleteKey || !Bound() || m_settings->viewMode != 1) return false;
    ViewDisplaySettings& s = *m_settings;
    if (s.tool != OBS_TOOL_NONE) return true;
    int kept = 0;
    // Moves the kept marks forward in place and in order; the write index never passes the read
    // index, so none is overwritten before it is read. With the second of three selected, the
    // first and third remain and the count is 2.
    for (int i = 0; i < s.markCount; ++i)
        if (s.marks[std::size_t(i)].selected == 0) s.marks[std::size_t(kept++)] = s.marks[std::size_t(i)];
    // The freed entries are reset so that no stale selection or colour remains behind the count.
    for (int i = kept; i < kMaxPointMarks; ++i)
        s.marks[std::size_t(i)] = PointMark{};
    s.markCount = static_cast<std::int16_t>(kept);
    kept = 0;
    for (int i = 0; i < s.lineCount; ++i)
        if (s.lines[std::size_t(i)].selected == 0) s.lines[std::size_t(kept++)] = s.lines[std::size_t(i)];
    for (int i = kept; i < kMaxTwoPointLines; ++i)
        s.lines[std::size_t(i)] = TwoPointLine{};
    s.lineCount = static_cast<std::int16_t>(kept);
    // The remaining lines may have moved to other indexes, so an index kept from before could name
    // the wrong one.
    m_lineIndex = m_linePart = -1;
    m_selectionSpanned = false;
    m_host->RepaintView();
    PublishVisibleRect();
    int code = Store();
    if (code == 0 && m_host->CrossSectionsVisible()) {
        code = m_host->RedrawCrossSections();
        if (code == 0) code = m_host->InvalidateCrossSections();
    }
    if (code != 0) m_host->ShowInternalError(code);
    return true;
}

// When the view gains focus in view mode 3 while the diagram is the zoom target, a request to
// toggle the target is posted; in other cases nothing is sent.
void PseudoColorViewState::GotFocus() {
    if (m_settings != nullptr && m_settings->viewMode == 3 && m_settings->diagramIsZoomTarget != 0)
        m_host->PostObservation(OBS_TOGGLE_ZOOM_TARGET, 0);
}

} // namespace zy
