/*
 * Computes the rectangles of the observation panel's parts in client pixels. Initial derives a
 * first geometry from the scaled template, and the other layout methods then change that same
 * geometry in place for the window size, the view mode or a splitter move. The geometry is the
 * only state carried between calls, so each step relies on the edges left by the one before. View
 * mode 1 shows cross-sections beside a smaller picture, and mode 3 shows the diagram.
 */
#include "app/views/ObservationPanelLayout.h"

#include "app/core/DpiScale.h"

#include <algorithm>
#include <vector>

namespace zy {

namespace {

// Width and height are scaled themselves, not as a difference of scaled edges, so equal sizes stay
// equal wherever they stand.
LayoutRect Scaled(int x, int y, int width, int height, int dpi) {
    return LayoutRect::At(ScaleByDpi(x, dpi), ScaleByDpi(y, dpi), ScaleByDpi(width, dpi),
                          ScaleByDpi(height, dpi));
}

LayoutRect Inset(const LayoutRect& r, int left, int top, int right, int bottom) {
    return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

} // namespace

ObservationPanelGeometry ObservationPanelLayout::Template(int dpi) {
    // The panel's template, designed here: picture frame 184 (the template's own 264 x 308 units,
    // 396 x 500 pixels), colour bar 183 beside it, the slider column with its boxes and edits above
    // and below, the region list right of the splitter, the cross-section and diagram placeholders.
    ObservationPanelGeometry g;
    g.picture = Scaled(10, 10, 396, 500, dpi);
    g.colorBar = Scaled(427, 10, 24, 500, dpi);
    g.slider = Scaled(530, 32, 24, 456, dpi);
    // The 0 for the left edge of the boxes and edits is a placeholder; Initial lines them up with
    // the slider.
    g.upperBox = Scaled(0, 8, 16, 16, dpi);
    g.upperEdit = Scaled(0, 5, 64, 22, dpi);
    g.lowerBox = Scaled(0, 495, 16, 16, dpi);
    g.lowerEdit = Scaled(0, 492, 64, 22, dpi);
    g.regionList = Scaled(652, 28, 304, 400, dpi);
    g.horizontalSection = Scaled(16, 430, 396, 60, dpi);
    g.verticalSection = Scaled(430, 16, 60, 396, dpi);
    g.diagram = Scaled(704, 30, 200, 200, dpi);
    return g;
}

LayoutRect ObservationPanelLayout::StatisticsInner(const LayoutRect& statistics, int dpi) {
    return {statistics.left + 4, statistics.top + StatisticsBandHeight(dpi), statistics.right - 4,
            statistics.bottom - 4};
}

ObservationPanelGeometry ObservationPanelLayout::Initial(int dpi, int clientWidth, int clientHeight) {
    const ObservationPanelGeometry t = Template(dpi);
    ObservationPanelGeometry g = t;
    const int side = t.picture.Width();
    // the band around the picture holds the rulers, which scale with the texts
    const int band = ScaleByDpi(16, dpi);
    // The picture becomes a square of the template's width. Unscaled, 396 x 500 gives a side of
    // 396 and an extraHeight of 104, by which the parts beside it are shortened or moved up.
    g.picture = LayoutRect::At(band, band, side, side);
    g.extraHeight = t.picture.Height() - side;
    // Unscaled, the bar starts at 32 and is 500 - 44 - 104 = 352 high, so it ends at 384, level
    // with the shortened slider.
    g.colorBar = LayoutRect::At(g.picture.right + RulerBand(dpi), t.colorBar.top + 22, t.colorBar.Width(),
                                t.colorBar.Height() - 44 - g.extraHeight);
    // Kept unchanged from here on: MoveSplitter takes a quarter of it as the bar's least height.
    g.colorBarFirstHeight = g.colorBar.Height();
    g.diagram = LayoutRect::At(t.diagram.left, t.diagram.top, side / 2, side / 2);

    g.statistics = {t.regionList.left - 4, 1, clientWidth - 1, clientHeight - 1};
    const LayoutRect inner = StatisticsInner(g.statistics, dpi);
    g.regionList = LayoutRect::At(inner.left, inner.top, t.regionList.Width(), t.regionList.Height());

    g.slider.bottom -= g.extraHeight;
    g.upperBox = LayoutRect::At(g.slider.left, t.upperBox.top, t.upperBox.Width(), t.upperBox.Height());
    g.upperEdit =
        LayoutRect::At(g.upperBox.right + 3, t.upperEdit.top, t.upperEdit.Width(), t.upperEdit.Height());
    // The lower box and edit keep their distance to the slider's end, which has just moved up by
    // the same amount.
    g.lowerBox = LayoutRect::At(g.slider.left, t.lowerBox.top - g.extraHeight, t.lowerBox.Width(),
                                t.lowerBox.Height());
    g.lowerEdit = LayoutRect::At(g.lowerBox.right + 3, t.lowerEdit.top - g.extraHeight, t.lowerEdit.Width(),
                                 t.lowerEdit.Height());
    // Four value columns, the number column and 4 pixels; MinimumClientSize counts the same
    // widths.
    g.regionList.right = g.regionList.left + 4 * ScaleByDpi(65, dpi) + ScaleByDpi(40, dpi) + 4;
    g.regionList.bottom -= g.extraHeight;

    g.spotTabs = g.statistics;
    g.resultList = Inset(g.spotTabs, 9, 34, 9, 9);
    return g;
}

void ObservationPanelLayout::FitLimitEdits(ObservationPanelGeometry& g, int width, int dpi) {
    // The edits may grow up to a small gap before the statistics frame but never shrink. Unscaled,
    // with the frame at 648 and the edit at 549, the room is 95: a wish of 120 gives 95, and one
    // of 50 keeps the 64 already there.
    const int room = g.statistics.left - ScaleByDpi(4, dpi) - g.upperEdit.left;
    const int fitted = std::max(g.upperEdit.Width(), std::min(width, room));
    g.upperEdit.right = g.upperEdit.left + fitted;
    g.lowerEdit.right = g.lowerEdit.left + fitted;
}

void ObservationPanelLayout::LayoutCrossSections(ObservationPanelGeometry& g, int viewMode, int dpi) {
    // The square picture reaches down to the lower limit edit; view mode 1 then takes a third off it.
    const int grow = g.lowerEdit.bottom - g.picture.bottom;
    g.picture.bottom += grow;
    g.picture.right += grow;
    if (viewMode == 1) {
        // Read before the picture shrinks, because the thickness and both cuts are thirds of the
        // full size.
        const int w = g.picture.Width(), h = g.picture.Height();
        // The sections fill the third taken off, less the gap for the rulers.
        const int thickness = w / 3 - ScaleByDpi(20, dpi);
        g.picture.right -= w / 3;
        g.picture.bottom -= h / 3;
        g.verticalSection = LayoutRect::At(g.picture.right + ScaleByDpi(21, dpi), g.picture.top, thickness,
                                           g.picture.Height());
        g.horizontalSection = LayoutRect::At(g.picture.left, g.picture.bottom + ScaleByDpi(21, dpi),
                                             g.picture.Width(), thickness);
    } else {
        // The bar follows the picture's new right edge; in view mode 1 it stays where it is.
        g.colorBar = LayoutRect::At(g.picture.right + RulerBand(dpi), g.colorBar.top, g.colorBar.Width(),
                                    g.colorBar.Height());
    }
}

void ObservationPanelLayout::LayoutChromaticityDiagram(ObservationPanelGeometry& g, int clientWidth,
                                                       int clientHeight) {
    // The width decides first, with 150 as the least side. At a client width of 1000 and a left
    // edge of 704 the side is 246; a client height of 300 is under 246 + 70 and cuts it to 230.
    int side = clientWidth - g.diagram.left - 50;
    if (side < 150)
        side = 150;
    else if (clientHeight < side + 70)
        side = std::max(clientHeight - 70, 0);
    g.diagram = LayoutRect::At(g.diagram.left, g.diagram.top, side, side);
}

void ObservationPanelLayout::LayoutLists(ObservationPanelGeometry& g, int clientWidth, int clientHeight,
                                         int dpi) {
    // The frame's right and bottom edges come first, since the lists are all derived from it. Its
    // left and top edges are kept.
    g.statistics.right = clientWidth - 1;
    g.statistics.bottom = clientHeight - 1;
    g.regionList = StatisticsInner(g.statistics, dpi);
    g.spotTabs = g.statistics;
    g.resultList = Inset(g.spotTabs, 9, 34, 9, 9);
}

LayoutRect::Size ObservationPanelLayout::MinimumClientSize(const ObservationPanelGeometry& g, int viewMode,
                                                           int dpi) {
    std::vector<LayoutRect> parts{g.picture, g.colorBar, g.upperBox, g.upperEdit,
                                  g.slider,  g.lowerBox, g.lowerEdit};
    if (viewMode == 1) parts.insert(parts.end(), {g.horizontalSection, g.verticalSection});
    LayoutRect::Size size;
    for (const LayoutRect& part : parts) {
        // The right and bottom edges are the needed sizes themselves, because the client area
        // starts at 0, 0.
        size.width = std::max(size.width, part.right);
        size.height = std::max(size.height, part.bottom);
    }
    if (viewMode == 3) {
        // the diagram's least side and the margin it keeps; the lists are not shown beside it, and a
        // view laid out for them would be wider than the screen and cut the diagram, which takes the
        // width it is given
        size.width = std::max(size.width, g.diagram.left + 150 + 50);
    } else {
        // the lists at the width they are made with (four value columns and the number), inside the frame
        const int lists = ScaleByDpi(4 * 65 + 40, dpi) + 4 + 8;
        // The 8 in lists covers the 4 pixels StatisticsInner takes on either side, and the last 1
        // is the pixel LayoutLists leaves at the client edge.
        size.width = std::max(size.width, g.statistics.left + lists + 1);
    }
    size.height += ScaleByDpi(8, dpi);
    return size;
}

LayoutRect ObservationPanelLayout::SplitterRect(const ObservationPanelGeometry& g, int clientHeight) {
    // Two pixels wide and directly left of the statistics frame, whose inner area starts 4 pixels
    // in.
    return {g.regionList.left - 6, 0, g.regionList.left - 4, clientHeight};
}

ObservationPanelLayout::SplitterStep ObservationPanelLayout::MoveSplitter(ObservationPanelGeometry& g,
                                                                          int viewMode, int pointerX,
                                                                          int clientWidth, int clientHeight,
                                                                          int dpi) {
    SplitterStep step;
    int dx = pointerX - g.regionList.left;
    // A pointer beyond the client area is refused with the geometry untouched.
    if (pointerX > clientWidth && dx > 0) {
        step.enableAgain = true;
        return step;
    }
    // Moves of up to 20 pixels either way are ignored.
    if (dx >= -20 && dx <= 20) return step;
    if (dx < 0) {
        const int lowest = g.colorBarFirstHeight / 4;
        // Moving left shortens the bar by the same amount. With a least height of 88 and a bar of
        // 100, a move of -40 is cut to -12.
        if (g.colorBar.Height() + dx < lowest) {
            dx = lowest - g.colorBar.Height();
            step.enableAgain = true;
        }
    } else if (g.diagram.Width() - dx < 150) {
        // Moving right costs the diagram its width: at 198 wide, a move of 60 is cut to 48.
        dx = g.diagram.Width() - 150;
        step.enableAgain = true;
    }
    step.dx = dx;
    if (dx == 0) return step;
    // Cross-section mode gives the picture two thirds of the move, truncated before doubling.
    const int d = viewMode == 1 ? (dx / 3) * 2 : dx;
    // In view mode 1 a move of 50 changes the picture by (50 / 3) * 2 = 32.
    g.picture.right += d;
    g.picture.bottom += d;
    g.colorBar.Offset(dx, 0);
    g.colorBar.bottom += dx;
    g.upperBox.Offset(dx, 0);
    g.upperEdit.Offset(dx, 0);
    // The lower parts also move down or up by dx, because the bar and slider end that much lower
    // or higher.
    g.lowerBox.Offset(dx, dx);
    g.lowerEdit.Offset(dx, dx);
    g.slider.Offset(dx, 0);
    g.slider.bottom += dx;
    g.statistics.Offset(dx, 0);
    g.regionList.Offset(dx, 0);
    g.spotTabs.Offset(dx, 0);
    g.resultList.Offset(dx, 0);
    g.diagram.Offset(dx, 0);
    // The offset also moved the right edges, so the lists are fitted to the client area again, and
    // the diagram is sized from its new left edge.
    LayoutLists(g, clientWidth, clientHeight, dpi);
    LayoutChromaticityDiagram(g, clientWidth, clientHeight);
    if (viewMode == 1) {
        g.horizontalSection.top += d;
        g.horizontalSection.right += d;
        // The near edge follows the picture by d and the far edge by dx, so the section's
        // thickness takes the rest of the move: 18 of 50.
        g.horizontalSection.bottom += dx;
        g.verticalSection.left += d;
        g.verticalSection.bottom += d;
        g.verticalSection.right += dx;
    }
    return step;
}

} // namespace zy
