/*
 * Lets the user draw spots inside the first evaluation range, then select, move, resize or delete
 * them and undo those edits. ButtonDown starts a gesture according to the tool, MouseMove updates
 * it and ButtonUp finishes it, with the base editor handling the press and release first. Explicit
 * layouts keep a list of spots whose coordinates are relative to the first range, while other
 * layouts derive their spots from rows and columns and cannot be dragged or deleted here. During a
 * drag m_selectedSpots and m_spotOriginals correspond position by position. Edits are recorded on
 * m_spotUndo, where groupStart marks the oldest record of one user action.
 */
#include "app/spot/SpotEditor.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/HandleCursor.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotHandleDrags.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "app/views/ImageViewState.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace zy {

using namespace range_edit;
using namespace spot_edit;

SpotEditor::SpotEditor(ImageViewState& view) : EvaluationRangeEditor(view) {
    m_alwaysShowSelection = 1;
}

std::vector<tagSpotData_define>* SpotEditor::Spots() const {
    return Layout() != nullptr ? &Layout()->spots : nullptr;
}

// The counts are 16-bit copies of the vector sizes, so this has to run after spots are added or
// removed. SpotCount reads the vector itself and does not depend on it.
void SpotEditor::SyncSpotCount() {
    if (Layout() != nullptr) {
        for (tagSpotData_define& s : Layout()->spots)
            s.vertexCount = static_cast<std::int16_t>(s.vertices.size());
        Layout()->spotCount = static_cast<std::int16_t>(Layout()->spots.size());
    }
}

// A missing layout also gives false, so a false result alone does not prove there is a grid.
// SpotCount tests for null first for that reason.
bool SpotEditor::IsExplicit() const {
    return Layout() != nullptr && Layout()->layoutKind == 0;
}

int SpotEditor::SpotCount() const {
    if (Layout() == nullptr) return 0;
    if (!IsExplicit()) return Layout()->rows * Layout()->columns;
    return static_cast<int>(Layout()->spots.size());
}

int SpotEditor::GetMaxSpotCount() const {
    return MaxSpotCountForRanges(RangeCount());
}

PixelRect SpotEditor::FirstRange() const {
    return RangeRect(0);
}

bool SpotEditor::IsSpotSelected(int index) const {
    return std::find(m_selectedSpots.begin(), m_selectedSpots.end(), index) != m_selectedSpots.end();
}

// True when each settings list has exactly one entry per spot, so that one index addresses both.
// Callers must ask before they change the spot list: with 5 spots and 5 entries, removing a spot
// first would compare 5 with 4 and leave its entry behind.
bool SpotEditor::SettingsParallel() const {
    if (Settings() == nullptr || Settings()->empty()) return false;
    const std::size_t n = Layout()->spots.size();
    return std::all_of(Settings()->begin(), Settings()->end(),
                       [n](const tagSpotAdvanceSettingEval_define& l) { return l.spots.size() == n; });
}

void SpotEditor::ClearHistories() {
    EvaluationRangeEditor::ClearHistories();
    m_spotUndo.Clear();
}

void SpotEditor::SetCondition(EvaluationCondition* condition) {
    // The gesture state and the selected indices refer to the old condition's spots, so they are
    // dropped before the base class switches over.
    m_polygonActive = 0;
    m_polygonVertices.clear();
    m_selectedSpots.clear();
    m_spotOriginals.clear();
    m_dragSpot = -1;
    m_creating = 0;
    m_spotMarqueeActive = 0;
    EvaluationRangeEditor::SetCondition(condition);
}

void SpotEditor::ToolChanged(int oldTool, int newTool) {
    if (oldTool == TOOL_POLYGON && newTool != TOOL_POLYGON) CancelPolygon();
    m_creating = 0;
    m_newSpotRect = {};
}

void SpotEditor::CancelPolygon() {
    m_polygonActive = 0;
    m_polygonVertices.clear();
    Repaint();
}

void SpotEditor::SelectSpot(int index) {
    // Refusing an index that is already selected keeps the selection free of duplicates, which
    // DeselectSpot relies on because it erases only the first match.
    if (index < 0 || index >= SpotCount() || IsSpotSelected(index)) return;
    m_selectedSpots.push_back(index);
    Repaint();
}

void SpotEditor::DeselectSpot(int index) {
    auto it = std::find(m_selectedSpots.begin(), m_selectedSpots.end(), index);
    if (it == m_selectedSpots.end()) return;
    m_selectedSpots.erase(it);
    Repaint();
}

// Packs a point into one number, x in the low 16 bits and y above them: x = 300, y = 2 gives 300 +
// 2 * 65536 = 131372. Clamping keeps a negative or large x from spilling into the bits of y.
long SpotEditor::PointerParam(EditPoint p) {
    const long x = std::clamp(p.x, 0, 0xFFFF), y = std::clamp(p.y, 0, 0xFFFF);
    return x | (y << 16);
}

// An index of -1 means there is no spot to copy, as for an addition, which is undone by removing
// the last spot. The flags hasSpot and hasSettings tell UndoSpotEdit what the record really holds.
void SpotEditor::PushSpotUndoRecord(const tagSpotData_define* spot, int index, int kind, int groupStart,
                                    const std::vector<tagSpotAdvanceSettingSpot_define>* settings) {
    SpotUndoRecord record;
    record.kind = kind;
    record.index = index;
    record.groupStart = groupStart;
    // Kept so that undo can rescale the shape if the range has changed size in the meantime.
    record.rangeRect = FirstRange();
    if (index != -1 && spot != nullptr) {
        record.spot = *spot;
        record.hasSpot = true;
    }
    if (settings != nullptr) {
        record.spotSettings = *settings;
        record.hasSettings = true;
    }
    m_spotUndo.Push(std::move(record));
}

// Gives the bounds in image pixels, with right and bottom inclusive. An explicit spot spanning 5
// to 14 in a range whose left is 100 comes out as 105 to 114. The caller must pass a valid index
// and have a layout, since neither is checked here.
PixelRect SpotEditor::SpotImageBounds(int index) const {
    const PixelRect r = FirstRange();
    if (IsExplicit()) {
        const PixelRect b = GetSpotBounds(&Layout()->spots[static_cast<std::size_t>(index)], 1.0f);
        return {b.left + r.left, b.top + r.top, b.right + r.left, b.bottom + r.top};
    }
    tagEvalRangeRect area{};
    RectToEvalRange(&area, r.left, r.top, r.right, r.bottom);
    SpotLayoutInstance instance(Layout(), area);
    return instance.GetSpotRect(index);
}

// Returns the handle code under the pointer, or -1 for a miss. A polygon hit is flagged separately
// because its code must not be read as one of the box handles 0 to 7.
int SpotEditor::HitTestSpot(int index, int x, int y, bool* polygon) const {
    *polygon = false;
    if (index < 0 || index >= SpotCount() || RangeCount() == 0) return -1;
    const PixelRect r = FirstRange();
    if (IsExplicit()) {
        const tagSpotData_define& spot = Layout()->spots[static_cast<std::size_t>(index)];
        if (spot.shape == tagSpotData_define::Polygon) {
            // Polygons are tested in image pixels, whereas the box shapes below are tested in view
            // coordinates.
            const EditPoint p = ImagePixel(x, y);
            const int hit = HitTestPolygonSpot(&spot, r.left, r.top, p.x, p.y);
            *polygon = hit >= 0;
            return hit;
        }
        if (spot.shape != tagSpotData_define::Ellipse && spot.shape != tagSpotData_define::Rectangle)
            return -1;
    }
    const PixelRect b = SpotImageBounds(index);
    // The inclusive right and bottom become exclusive before conversion, so a spot from 5 to 14
    // covers its full 10 pixels on screen.
    const PixelRect box = ToView({b.left, b.top, b.right + 1, b.bottom + 1});
    bool rectangle = !IsExplicit() ? Layout()->gridShape != 1
                                   : Layout()->spots[static_cast<std::size_t>(index)].shape ==
                                         tagSpotData_define::Rectangle;
    return HitTestSpotBox(box, ViewPoint(x, y), rectangle);
}

void SpotEditor::ButtonDown(int x, int y, bool shift) {
    EvaluationRangeEditor::ButtonDown(x, y, shift);
    m_dragSpot = -1;
    const int tool = Tool();
    const EditPoint p = ImagePixel(x, y);
    if (RangeCount() == 0 || Layout() == nullptr) {
        // Spots live in the first range: without one the spot tools do nothing.
        if (tool >= TOOL_CIRCLE && tool <= TOOL_EDIT_SPOTS) m_view.m_leftDown = 0;
        return;
    }
    const PixelRect r = FirstRange();
    // The right and bottom edges of a range are exclusive, unlike the bounds of a spot.
    const bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    switch (tool) {
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        m_firstRangeRect = r;
        m_newSpotRect = {};
        if (!inside) {
            // Clearing the held flag makes MouseMove ignore the rest of this press, and m_creating
            // = 0 does the same for ButtonUp.
            m_view.m_leftDown = 0;
            m_creating = 0;
            return;
        }
        m_createStart = p;
        m_creating = 1;
        return;
    case TOOL_POLYGON:
        m_firstRangeRect = r;
        // A press only opens the polygon; the corners, including the first, are added by ButtonUp.
        // Later presses leave the running polygon alone, wherever they land.
        if (m_polygonActive == 0) {
            if (!inside) {
                m_view.m_leftDown = 0;
                return;
            }
            m_polygonActive = 1;
            m_polygonVertices.clear();
            m_polygonPointer = p;
        }
        return;
    case TOOL_EDIT_SPOTS:
        PressSpot(x, y, shift);
        return;
    default:
        return;
    }
}

void SpotEditor::PressSpot(int x, int y, bool shift) {
    const EditPoint p = ImagePixel(x, y);
    const PixelRect r = FirstRange();
    int hit = -1;
    bool polygon = false;
    // Where spots overlap, the one with the lowest index wins because the search stops at the
    // first hit.
    for (int i = 0; i < SpotCount(); ++i) {
        hit = HitTestSpot(i, x, y, &polygon);
        if (hit != -1) {
            m_dragSpot = i;
            break;
        }
    }
    // ButtonDown has set m_dragSpot to -1 beforehand, so a value of 0 or more here can only come
    // from this search.
    if (m_dragSpot >= 0) {
        m_spotHitKind = hit;
        m_polygonHit = polygon;
        m_spotPressPoint = p;
        m_spotMarqueeActive = 0;
        // Pressing a selected spot without Shift keeps the whole selection, which is what allows
        // several spots to be dragged together. Pressing an unselected one replaces the selection
        // unless Shift is held.
        if (IsSpotSelected(m_dragSpot)) {
            if (shift) DeselectSpot(m_dragSpot);
        } else {
            if (!shift) m_selectedSpots.clear();
            m_selectedSpots.push_back(m_dragSpot);
        }
        if (IsExplicit()) {
            if (hit == kHitMove || polygon) {
                // The union covers the whole selection, so that a move can be limited for the
                // group as one block and the spots keep their distances.
                m_selectionUnion = {};
                for (int s : m_selectedSpots) {
                    const PixelRect b = SpotImageBounds(s);
                    m_selectionUnion = Union(m_selectionUnion, {b.left, b.top, b.right + 1, b.bottom + 1});
                }
                // Inclusive, as the spots' own bounds.
                m_selectionUnion.right -= 1;
                m_selectionUnion.bottom -= 1;
            } else if (m_selectedSpots.size() > 1) {
                hit = -1; // a multiple selection is moved, never resized
            }
        }
        Notify(SVN_SELECTION_CHANGED);
    }
    // Reached by a miss and also by a resize handle within a multiple selection. In both cases the
    // selection is cleared and a marquee starts at the pointer.
    if (m_dragSpot < 0 || hit == -1) {
        m_dragSpot = -1;
        m_selectedSpots.clear();
        m_spotMarqueeActive = 1;
        m_spotMarqueeRect = {p.x, p.y, p.x, p.y};
        Notify(SVN_MARQUEE_STARTED);
    } else {
        // Copied after the selection has been updated, so that entry k here belongs to
        // m_selectedSpots[k]. MoveOrResizeSpots and ReleaseSpots pair the two lists by position.
        m_spotOriginals.clear();
        if (IsExplicit())
            for (int s : m_selectedSpots)
                m_spotOriginals.push_back(Layout()->spots[static_cast<std::size_t>(s)]);
    }
    (void)r;
    Repaint();
}

// A resize changes the pressed spot in place, while a move starts again from the saved originals
// at every step, so offsets do not add up over many mouse events. The modified flag is set in
// advance and taken back on the paths that change nothing.
void SpotEditor::MoveOrResizeSpots(EditPoint pixel) {
    m_spotsModified = 1;
    const PixelRect r = FirstRange();
    tagEvalRangeRect area{};
    RectToEvalRange(&area, r.left, r.top, r.right, r.bottom);
    const int h = m_spotHitKind;
    // Codes 0 to 3 are the corners and 4 to 7 the edges left, right, top and bottom. The polygon
    // flag is checked first because a polygon hit may carry the same numbers.
    if (!m_polygonHit && h >= 0 && h <= 7 && m_dragSpot >= 0) {
        tagSpotData_define* spot = &Layout()->spots[static_cast<std::size_t>(m_dragSpot)];
        if (spot->shape != tagSpotData_define::Ellipse && spot->shape != tagSpotData_define::Rectangle) {
            m_spotsModified = 0;
            return;
        }
        // Spots are stored relative to the first range, so its origin is subtracted from the image
        // pixel.
        const int x = pixel.x - r.left, y = pixel.y - r.top;
        switch (h) {
        case 0:
            MoveSpotCornerTopLeft(area, spot, x, y);
            break;
        case 1:
            MoveSpotCornerTopRight(area, spot, x, y);
            break;
        case 2:
            MoveSpotCornerBottomLeft(area, spot, x, y);
            break;
        case 3:
            MoveSpotCornerBottomRight(area, spot, x, y);
            break;
        case 4:
            MoveSpotEdgeLeft(spot, area, x);
            break;
        case 5:
            MoveSpotEdgeRight(spot, area, x);
            break;
        case 6:
            MoveSpotEdgeTop(spot, area, y);
            break;
        default:
            MoveSpotEdgeBottom(spot, area, y);
            break;
        }
        return;
    }
    if (h == kHitMove || m_polygonHit) {
        const int dx = pixel.x - m_spotPressPoint.x, dy = pixel.y - m_spotPressPoint.y;
        const PixelRect u = m_selectionUnion;
        // Inclusive union kept within the first range's pixels.
        const PixelRect moved = ShiftInside(
            {u.left + dx - r.left, u.top + dy - r.top, u.right + 1 + dx - r.left, u.bottom + 1 + dy - r.top},
            r.right - r.left, r.bottom - r.top);
        // Turns the limited position back into an offset. For a range from 50 to 150 and a union
        // from 140 to 145, dx = 10 asks for 100 to 106 within a width of 100; held inside, the
        // left becomes 94 and mx is 94 + 50 - 140 = 4.
        const int mx = moved.left + r.left - u.left, my = moved.top + r.top - u.top;
        // Both sizes are tested because the selection can change apart from the originals; an
        // index past either list would be invalid.
        for (std::size_t k = 0; k < m_selectedSpots.size() && k < m_spotOriginals.size(); ++k) {
            tagSpotData_define copy = m_spotOriginals[k];
            OffsetSpot(&copy, mx, my);
            Layout()->spots[static_cast<std::size_t>(m_selectedSpots[k])] = std::move(copy);
        }
        return;
    }
    m_spotsModified = 0;
}

void SpotEditor::MouseMove(int x, int y) {
    const int tool = Tool();
    const EditPoint p = ImagePixel(x, y);
    const bool down = m_view.m_leftDown != 0;
    if (RangeCount() == 0 || Layout() == nullptr) return;
    switch (tool) {
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        if (!down || m_creating == 0) return;
        if (tool == TOOL_CIRCLE) {
            m_newSpotRect = CircleBand(m_createStart, p, m_firstRangeRect);
            // A circle that would reach outside the range ends the gesture at once. With
            // m_creating at 0 the later ButtonUp adds nothing.
            if (!CornerInRange({m_newSpotRect.left, m_newSpotRect.top}, m_firstRangeRect) ||
                !CornerInRange({m_newSpotRect.right, m_newSpotRect.bottom}, m_firstRangeRect)) {
                m_newSpotRect = {};
                m_creating = 0;
                m_view.m_leftDown = 0;
            }
        } else {
            m_newSpotRect = RectangleBand(m_createStart, p, m_firstRangeRect);
        }
        Repaint();
        return;
    case TOOL_POLYGON:
        if (m_polygonActive != 0) {
            // Follows the pointer with the button up as well, since a polygon is built from
            // separate clicks rather than one drag.
            m_polygonPointer = p;
            Repaint();
        }
        return;
    case TOOL_EDIT_SPOTS:
        if (!down || !IsExplicit()) return;
        if (m_spotMarqueeActive != 0) {
            // Only the far corner moves, so right may be smaller than left until ReleaseSpots
            // normalises the rectangle.
            m_spotMarqueeRect.right = std::clamp(p.x, 0, Width());
            m_spotMarqueeRect.bottom = std::clamp(p.y, 0, Height());
            Repaint();
        } else if (m_dragSpot >= 0) {
            MoveOrResizeSpots(p);
            Repaint();
        }
        return;
    default:
        return;
    }
}

// Ends either the marquee or the drag, whichever the press started. The marquee adds to
// m_selectedSpots, which PressSpot emptied when it began.
void SpotEditor::ReleaseSpots() {
    if (m_spotMarqueeActive != 0) {
        m_spotMarqueeActive = 0;
        const PixelRect m = Normalized(m_spotMarqueeRect);
        for (int i = 0; i < SpotCount(); ++i) {
            const PixelRect b = SpotImageBounds(i);
            auto in = [&](int px, int py) {
                return px >= m.left && px < m.right && py >= m.top && py < m.bottom;
            };
            // Both opposite corners must lie inside, so a spot that the marquee merely touches is
            // not selected.
            if (in(b.left, b.top) && in(b.right, b.bottom) && !IsSpotSelected(i))
                m_selectedSpots.push_back(i);
        }
        m_spotMarqueeRect = {};
        Notify(SVN_SELECTION_CHANGED);
        Repaint();
        return;
    }
    if (m_dragSpot < 0) return;
    tagSpotData_define* spot = &Layout()->spots[static_cast<std::size_t>(m_dragSpot)];
    if (spot->shape == tagSpotData_define::Ellipse || spot->shape == tagSpotData_define::Rectangle) {
        PixelRect b = GetSpotBounds(spot, 1.0f);
        // The minimum size is applied only after a resize and only on release, so the spot can be
        // smaller while the handle is still being dragged.
        if (!m_polygonHit && m_spotHitKind >= 0 && m_spotHitKind <= 7)
            b = GrowToMinimumSpot(b, m_spotHitKind);
        SetSpotCorners(spot, b.left, b.top, b.right, b.bottom, spot->shape);
    }
    // The records hold the shapes from before the drag, and only the first starts a group, so a
    // single undo brings back all the moved spots.
    if (m_spotsModified != 0) {
        for (std::size_t k = 0; k < m_selectedSpots.size() && k < m_spotOriginals.size(); ++k)
            PushSpotUndoRecord(&m_spotOriginals[k], m_selectedSpots[k], SpotUndoRecord::Changed,
                               k == 0 ? 1 : 0, nullptr);
    }
    m_spotOriginals.clear();
    if (m_spotsModified != 0) {
        m_spotsModified = 0;
        Notify(SVN_SPOTS_CHANGED, true);
    }
    Repaint();
}

// Uses the range rectangle captured at the press. A press and release without movement creates a
// spot of the preset size instead of one from the band.
void SpotEditor::CreateFromBand(bool circle) {
    const PixelRect r = m_firstRangeRect;
    // A difference along one axis is enough to count as a drag.
    const bool dragged =
        m_newSpotRect.right != m_newSpotRect.left || m_newSpotRect.bottom != m_newSpotRect.top;
    PixelRect corners{};
    const bool fits = dragged
                          ? SpotFromBand(m_newSpotRect, r, corners)
                          : SpotFromClick(m_createStart, circle, m_createAtCentre != 0, m_newCircleDiameter,
                                          m_newRectWidth, m_newRectHeight, r, corners);
    if (!fits) return; // shapes that leave the range are dropped without a word
    tagSpotData_define spot;
    InitSpotData(&spot);
    SetSpotCorners(&spot, corners.left, corners.top, corners.right, corners.bottom,
                   circle ? tagSpotData_define::Ellipse : tagSpotData_define::Rectangle);
    Spots()->push_back(spot);
    SyncSpotCount();
    // Needs neither index nor copy: the new spot was appended, so undo just removes the last one.
    PushSpotUndoRecord(nullptr, -1, SpotUndoRecord::Added, 1, nullptr);
    // Otherwise a following delete would act on spots selected earlier instead of leaving them
    // alone.
    m_selectedSpots.clear();
    Notify(SVN_SPOT_ADDED);
}

// A corner outside the range or an edge that crosses the others abandons the whole polygon, not
// just the last click. The pending polygon is cancelled before onError runs, so the handler finds
// the editor at rest.
void SpotEditor::AddPolygonVertex(EditPoint p) {
    const PixelRect r = m_firstRangeRect;
    if (!(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)) {
        CancelPolygon();
        if (onError) onError(res::IDS_POLYGON_VERTEX_OUTSIDE, 0);
        return;
    }
    // GTK may deliver the press of a double click's second click before the double click itself:
    // a vertex on the pixel of the last one is that click, not a new corner.
    if (!m_polygonVertices.empty() && m_polygonVertices.back() == p) return;
    if (VertexCrossesPolygon(m_polygonVertices, p)) {
        CancelPolygon();
        if (onError) onError(res::IDS_GAMUT_EDGES_CROSS, 0);
        return;
    }
    m_polygonVertices.push_back(p);
    m_polygonPointer = p;
    Repaint();
}

void SpotEditor::ButtonUp(int x, int y, bool wasDown) {
    EvaluationRangeEditor::ButtonUp(x, y, wasDown);
    const int tool = Tool();
    const EditPoint p = ImagePixel(x, y);
    if (RangeCount() == 0 || Layout() == nullptr) return;
    switch (tool) {
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        if (m_creating == 0) return;
        m_creating = 0;
        // The limit depends on the number of ranges. With a maximum of 10 and 10 spots present, 11
        // > 10 refuses the new one.
        if (static_cast<int>(Spots()->size()) + 1 > GetMaxSpotCount()) {
            m_newSpotRect = {};
            if (onError) onError(res::IDS_TOO_MANY_SPOTS, GetMaxSpotCount());
            Repaint();
            return;
        }
        CreateFromBand(tool == TOOL_CIRCLE);
        m_newSpotRect = {};
        Repaint();
        return;
    case TOOL_POLYGON:
        if (wasDown && m_polygonActive != 0) AddPolygonVertex(p);
        return;
    case TOOL_EDIT_SPOTS:
        if (wasDown && IsExplicit()) ReleaseSpots();
        return;
    case TOOL_PICK_RANGE: {
        if (!wasDown) return;
        // -1 stands for no range, and a click beside all ranges returns below without touching the
        // selection.
        m_pickedRange = -1;
        for (int i = 0; i < RangeCount(); ++i) {
            const PixelRect rr = RangeRect(i);
            if (p.x >= rr.left && p.x < rr.right && p.y >= rr.top && p.y < rr.bottom) {
                m_pickedRange = i;
                break;
            }
        }
        if (m_pickedRange < 0) return;
        ClearRangeSelectionFlags();
        SelectRange(m_pickedRange);
        m_alwaysShowSelection = 1;
        Repaint();
        Notify(SVN_RANGE_PICKED);
        return;
    }
    default:
        return;
    }
}

void SpotEditor::DoubleClick(int, int) {
    if (Tool() != TOOL_POLYGON || m_polygonActive == 0) return;
    // The corners are taken out and the polygon closed before the checks, so no outcome below
    // leaves a half-drawn polygon active.
    std::vector<EditPoint> vertices = std::move(m_polygonVertices);
    m_polygonActive = 0;
    m_polygonVertices.clear();
    // Fewer than three corners enclose no area, so they are dropped without an error message.
    if (vertices.size() < 3 || Spots() == nullptr) {
        Repaint();
        return;
    }
    if (static_cast<int>(Spots()->size()) + 1 > GetMaxSpotCount()) {
        if (onError) onError(res::IDS_TOO_MANY_SPOTS, GetMaxSpotCount());
    } else if (ClosedPolygonCrosses(vertices)) {
        if (onError) onError(res::IDS_GAMUT_EDGES_CROSS, 0);
    } else {
        const PixelRect r = m_firstRangeRect;
        tagSpotData_define spot;
        InitSpotData(&spot);
        spot.shape = tagSpotData_define::Polygon;
        for (const EditPoint& v : vertices)
            spot.vertices.push_back(tagPoint{float(v.x - r.left), float(v.y - r.top)});
        spot.vertexCount = static_cast<std::int16_t>(spot.vertices.size());
        Spots()->push_back(std::move(spot));
        SyncSpotCount();
        PushSpotUndoRecord(nullptr, -1, SpotUndoRecord::Added, 1, nullptr);
        // as after a circle or rectangle: the next Delete must not reach a spot chosen before
        m_selectedSpots.clear();
        Notify(SVN_SPOT_ADDED);
    }
    Repaint();
}

void SpotEditor::RightButtonUp() {
    if (m_polygonActive != 0) CancelPolygon();
}

// Treats an arrow key as a very short drag: it saves the originals and the union, lets
// MoveOrResizeSpots do the move with its limits, then records the undo step itself.
void SpotEditor::ArrowKey(int dx, int dy) {
    EvaluationRangeEditor::ArrowKey(dx, dy);
    if (Tool() != TOOL_EDIT_SPOTS || !IsExplicit() || m_selectedSpots.empty() || RangeCount() == 0) return;
    const PixelRect r = FirstRange();
    m_spotOriginals.clear();
    m_selectionUnion = {};
    for (int s : m_selectedSpots) {
        m_spotOriginals.push_back(Layout()->spots[static_cast<std::size_t>(s)]);
        const PixelRect b = SpotImageBounds(s);
        m_selectionUnion = Union(m_selectionUnion, {b.left, b.top, b.right + 1, b.bottom + 1});
    }
    m_selectionUnion.right -= 1;
    m_selectionUnion.bottom -= 1;
    const PixelRect u = m_selectionUnion;
    // A selection that already reaches outside the range is not moved by keys.
    if (!(u.left >= r.left && u.top >= r.top && u.right <= r.right && u.bottom <= r.bottom)) {
        m_spotOriginals.clear();
        return;
    }
    // Only the difference between the press point and the new point counts, so (2, 2) and (2 + dx,
    // 2 + dy) yield exactly dx and dy.
    m_spotPressPoint = {2, 2};
    m_spotHitKind = kHitMove;
    m_polygonHit = false;
    MoveOrResizeSpots({2 + dx, 2 + dy});
    // Comparing the first vertex is enough, because the move shifts all vertices of a spot by the
    // same offset.
    bool moved = false;
    for (std::size_t k = 0; k < m_selectedSpots.size(); ++k)
        moved = moved ||
                Layout()->spots[static_cast<std::size_t>(m_selectedSpots[k])].vertices[0].x !=
                    m_spotOriginals[k].vertices[0].x ||
                Layout()->spots[static_cast<std::size_t>(m_selectedSpots[k])].vertices[0].y !=
                    m_spotOriginals[k].vertices[0].y;
    // At the border nothing moves and nothing is recorded.
    if (moved)
        for (std::size_t k = 0; k < m_selectedSpots.size(); ++k)
            PushSpotUndoRecord(&m_spotOriginals[k], m_selectedSpots[k], SpotUndoRecord::Changed,
                               k == 0 ? 1 : 0, nullptr);
    m_spotOriginals.clear();
    m_spotsModified = 0;
    if (moved) {
        Repaint();
        Notify(SVN_SPOTS_CHANGED, true);
    }
}

void SpotEditor::CancelMarquee() {
    m_spotMarqueeActive = 0;
    m_view.m_leftDown = 0;
    Repaint();
}

void SpotEditor::DeleteSelectedSpots() {
    if (!IsExplicit() || m_selectedSpots.empty()) return;
    std::vector<int> order = m_selectedSpots;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // Evaluated once, before anything is removed, so that the records and the removal below agree
    // on whether settings are involved.
    const bool parallel = SettingsParallel();
    int first = 1;
    // Records are pushed from the highest index down, so undo takes them back from the lowest up.
    // After deleting 1 and 3 of five spots, undo inserts at 1 first, which makes 3 the right place
    // again.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int index = *it;
        if (index < 0 || index >= static_cast<int>(Spots()->size())) continue;
        std::vector<tagSpotAdvanceSettingSpot_define> records;
        if (parallel)
            for (const tagSpotAdvanceSettingEval_define& list : *Settings())
                records.push_back(list.spots[static_cast<std::size_t>(index)]);
        PushSpotUndoRecord(&(*Spots())[static_cast<std::size_t>(index)], index, SpotUndoRecord::Deleted,
                           first, parallel ? &records : nullptr);
        first = 0;
    }
    if (parallel) RemoveSpotAdvanceSettings(*Settings(), order);
    // Erasing from the back keeps the remaining smaller indices valid.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(Spots()->size())) Spots()->erase(Spots()->begin() + *it);
    SyncSpotCount();
    m_selectedSpots.clear();
    Repaint();
}

// Takes records back, newest first, until one with groupStart set has been undone, which ends one
// user action. Records that no longer fit the list are skipped.
void SpotEditor::UndoSpotEdit() {
    if (Tool() == TOOL_POLYGON && m_polygonActive != 0) CancelPolygon();
    if (m_spotUndo.Empty() || Spots() == nullptr) return;
    while (!m_spotUndo.Empty()) {
        SpotUndoRecord record = m_spotUndo.TakeBack();
        auto* spots = Spots();
        switch (record.kind) {
        case SpotUndoRecord::Added: {
            if (spots->empty()) break;
            const int last = static_cast<int>(spots->size()) - 1;
            // The settings go before the spot, because SettingsParallel compares them with the
            // current number of spots.
            if (SettingsParallel()) RemoveSpotAdvanceSettings(*Settings(), {last});
            spots->pop_back();
            auto it = std::find(m_selectedSpots.begin(), m_selectedSpots.end(), last);
            if (it != m_selectedSpots.end()) m_selectedSpots.erase(it);
            break;
        }
        case SpotUndoRecord::Deleted: {
            // An index equal to the size is allowed, since inserting there appends.
            if (!record.hasSpot || record.index < 0 || record.index > static_cast<int>(spots->size())) break;
            if (record.hasSettings && SettingsParallel())
                InsertSpotAdvanceSettings(*Settings(), record.index, record.spotSettings);
            spots->insert(spots->begin() + record.index, record.spot);
            break;
        }
        case SpotUndoRecord::Changed: {
            if (!record.hasSpot || record.index < 0 || record.index >= static_cast<int>(spots->size())) break;
            tagSpotData_define restored = record.spot;
            const PixelRect now = FirstRange();
            const PixelRect then = record.rangeRect;
            const int nw = now.right - now.left, nh = now.bottom - now.top;
            const int tw = then.right - then.left, th = then.bottom - then.top;
            // The centre scales with each axis, but the size uses the smaller factor, so a circle
            // stays a circle. For a range going from 100x100 to 200x150, corners (10, 10) and (30,
            // 30) get the centre (40, 30) and half size 15, hence (25, 15) and (55, 45).
            if (restored.shape != tagSpotData_define::Polygon && RangeCount() > 0 && tw > 0 && th > 0 &&
                (nw != tw || nh != th) && restored.vertices.size() >= 2) {
                // The range was resized since: the old shape at the range's new size.
                const float sx = float(nw) / float(tw), sy = float(nh) / float(th);
                const tagPoint a = restored.vertices.front(), b = restored.vertices.back();
                const float cx = (a.x + b.x) * 0.5f * sx, cy = (a.y + b.y) * 0.5f * sy;
                const float s = std::min(sx, sy);
                const float hw = std::fabs(b.x - a.x) * s * 0.5f, hh = std::fabs(b.y - a.y) * s * 0.5f;
                restored.vertices = {tagPoint{cx - hw, cy - hh}, tagPoint{cx + hw, cy + hh}};
            }
            (*spots)[static_cast<std::size_t>(record.index)] = std::move(restored);
            break;
        }
        default:
            break;
        }
        if (record.groupStart != 0) break;
    }
    SyncSpotCount();
    m_spotUndo.GroupUndone();
    Repaint();
    Notify(SVN_SPOTS_CHANGED);
}

// Records all present spots as deleted, in one group started by the last spot. RecordSpotAdditions
// then adds to that group, so one undo removes the new spots and reinserts the old ones from index
// 0 upwards.
void SpotEditor::RecordSpotsBeforeReplace() {
    if (!IsExplicit() && Spots() == nullptr) return;
    const bool parallel = SettingsParallel();
    const int last = static_cast<int>(Spots()->size()) - 1;
    for (int i = last; i >= 0; --i) {
        std::vector<tagSpotAdvanceSettingSpot_define> records;
        if (parallel)
            for (const tagSpotAdvanceSettingEval_define& list : *Settings())
                records.push_back(list.spots[static_cast<std::size_t>(i)]);
        PushSpotUndoRecord(&(*Spots())[static_cast<std::size_t>(i)], i, SpotUndoRecord::Deleted,
                           i == last ? 1 : 0, parallel ? &records : nullptr);
    }
}

// No record here starts a group, so undo continues into the records pushed before these.
void SpotEditor::RecordSpotAdditions(int n) {
    for (int k = 0; k < n; ++k)
        PushSpotUndoRecord(nullptr, -1, SpotUndoRecord::Added, 0, nullptr);
}

// Expects the n spots to be at the end of the list already. They form an undo group of their own
// and become the selection; clamping n keeps the first index from going below 0.
void SpotEditor::SelectPastedSpots(int n) {
    m_selectedSpots.clear();
    n = std::clamp(n, 0, SpotCount());
    for (int k = 0; k < n; ++k)
        PushSpotUndoRecord(nullptr, -1, SpotUndoRecord::Added, k == 0 ? 1 : 0, nullptr);
    for (int i = SpotCount() - n; i < SpotCount(); ++i)
        m_selectedSpots.push_back(i);
    Repaint();
    Notify(SVN_SPOTS_CHANGED);
    Notify(SVN_SELECTION_CHANGED);
}

int SpotEditor::CursorId(int x, int y) {
    if (!m_view.IsPointInViewArea(x, y) || m_view.m_keyboardOverride != TOOL_NONE) return 0;
    const int tool = m_view.m_toolMode;
    if (tool == TOOL_CIRCLE || tool == TOOL_RECTANGLE || tool == TOOL_POLYGON) return 887;
    if (tool != TOOL_EDIT_SPOTS) return EvaluationRangeEditor::CursorId(x, y);
    if (!IsExplicit() || m_selectedSpots.empty()) return 0;
    const bool down = m_view.m_leftDown != 0;
    const bool single = m_selectedSpots.size() == 1;
    for (int s : m_selectedSpots) {
        bool polygon = false;
        // While the button is held, the handle from the press decides, so the cursor does not
        // change when the pointer runs ahead of the shape.
        int hit = down ? m_spotHitKind : HitTestSpot(s, x, y, &polygon);
        if (down) polygon = m_polygonHit;
        if (polygon) hit = kHitMove;
        if (hit < 0 || hit > 8) continue;
        // Resize cursors appear only for a single selected spot, matching PressSpot, which does
        // not resize a multiple selection.
        if (!single && hit != kHitMove) continue;
        return HandleCursor(hit, down && m_dragSpot >= 0, HeldHandleCursor::EndHeld);
    }
    return kCursorArrow;
}

} // namespace zy
