/*
 * Turns mouse and key input on an image view into edits of the ranges in an evaluation condition,
 * or of the extraction area when m_manualMode is 0. ButtonDown notes the press point and starting
 * rectangles, MouseMove computes the new position from those, and ButtonUp completes the edit and
 * records it for undo. Ranges, selection flags and, where present, settings lists run in parallel
 * by index. The spot layout belongs to range 0 and is rescaled when that range is resized alone,
 * deleted or restored. Changes are reported through onNotify and onRepaint.
 */
#include "app/spot/EvaluationRangeEditor.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/HandleCursor.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/views/ImageViewState.h"

#include <algorithm>
#include <optional>

namespace zy {

using namespace range_edit;

EvaluationRangeEditor::EvaluationRangeEditor(ImageViewState& view) : m_view(view) {}

// Null without a condition, as are Settings and Layout. Code that dereferences the result has
// first tested the condition, the pointer or a range index.
std::vector<tagEvalRangeRect>* EvaluationRangeEditor::Ranges() const {
    return m_condition != nullptr ? &m_condition->rangeDef.ranges : nullptr;
}

std::vector<tagSpotAdvanceSettingEval_define>* EvaluationRangeEditor::Settings() const {
    return m_condition != nullptr ? &m_condition->advancedSettings : nullptr;
}

SpotLayoutDef* EvaluationRangeEditor::Layout() const {
    return m_condition != nullptr ? &m_condition->spotLayout : nullptr;
}

int EvaluationRangeEditor::Width() const {
    return m_view.m_imageWidth;
}

int EvaluationRangeEditor::Height() const {
    return m_view.m_imageHeight;
}

int EvaluationRangeEditor::RangeCount() const {
    return m_condition != nullptr ? static_cast<int>(m_condition->rangeDef.ranges.size()) : 0;
}

// An index out of range gives an empty rectangle, so callers may ask for range 0 when there is
// none.
PixelRect EvaluationRangeEditor::RangeRect(int index) const {
    if (index < 0 || index >= RangeCount()) return {};
    return EvalRangeToRect(&(*Ranges())[static_cast<std::size_t>(index)]);
}

void EvaluationRangeEditor::SetRange(int index, const PixelRect& r) {
    if (index < 0 || index >= RangeCount()) return;
    RectToEvalRange(&(*Ranges())[static_cast<std::size_t>(index)], r.left, r.top, r.right, r.bottom);
}

// Needed after each change to the number of ranges. The flags are cut or extended at the end only,
// so an insertion or removal in the middle has to edit m_selectionFlags itself, or the selection
// would slip to a neighbour.
void EvaluationRangeEditor::SyncRangeCount() {
    if (m_condition != nullptr) m_condition->rangeDef.rangeCount = static_cast<std::int16_t>(RangeCount());
    m_selectionFlags.resize(static_cast<std::size_t>(RangeCount()), 0);
}

void EvaluationRangeEditor::RescaleLayout(const PixelRect& from, const PixelRect& to) {
    if (Layout() != nullptr) RescaleSpotLayout(*Layout(), from, to);
}

namespace {

// Shape, flag and vertices in order decide; the vertices must be exactly equal.
bool SameSpots(const std::vector<tagSpotData_define>& a, const std::vector<tagSpotData_define>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const tagSpotData_define& p, const tagSpotData_define& q) {
            return p.shape == q.shape && p.spotFlag == q.spotFlag &&
                   std::equal(p.vertices.begin(), p.vertices.end(), q.vertices.begin(), q.vertices.end(),
                              [](const tagPoint& u, const tagPoint& v) { return u.x == v.x && u.y == v.y; });
        });
}

} // namespace

std::vector<tagSpotData_define> EvaluationRangeEditor::SpotsNow() const {
    return Layout() != nullptr ? Layout()->spots : std::vector<tagSpotData_define>{};
}

// Attaches the spots before and after a rescale to the newest undo record, so it has to follow the
// push for the same edit. Undo can then put back the exact spots instead of relying on a rescale
// in the other direction. Unchanged spots are not kept.
void EvaluationRangeEditor::KeepRescaledSpots(std::vector<tagSpotData_define> before) {
    if (m_undo.Empty() || Layout() == nullptr || SameSpots(before, Layout()->spots)) return;
    RangeUndoRecord& record = m_undo.Back();
    record.hasSpots = true;
    record.spotsBefore = std::move(before);
    record.spotsAfter = Layout()->spots;
}

void EvaluationRangeEditor::Notify(int code, bool posted) {
    if (onNotify) onNotify(code, posted);
}

void EvaluationRangeEditor::Repaint() {
    if (onRepaint) onRepaint();
}

EditPoint EvaluationRangeEditor::ImagePixel(int x, int y) const {
    int p[2];
    m_view.ClientToImage(p, x, y);
    return {p[0], p[1]};
}

// Takes off the square's origin and the margin, to give the point HitTestRange compares with the
// rectangle from ToView.
EditPoint EvaluationRangeEditor::ViewPoint(int x, int y) const {
    return {x - m_view.m_squareLeft - m_view.m_margin, y - m_view.m_squareTop - m_view.m_margin};
}

PixelRect EvaluationRangeEditor::ToView(const PixelRect& r) const {
    return m_view.ImageToClientRect(r.left, r.top, r.right, r.bottom);
}

// Tested in view coordinates, not image pixels. Whether the layout holds a polygon spot also goes
// into the test.
int EvaluationRangeEditor::HitTestRange(const PixelRect& rect, int x, int y) const {
    return range_edit::HitTestRange(ToView(rect), ViewPoint(x, y), HasPolygonSpot(Layout()));
}

int EvaluationRangeEditor::Tool() const {
    return m_view.EffectiveTool();
}

void EvaluationRangeEditor::ClearHistories() {
    m_undo.Clear();
}

// The pointer is kept, not a copy, so the condition has to live as long as it is set here. The
// undo records hold indexes into the previous condition's lists and are dropped with it, as is a
// drag or marquee in progress.
void EvaluationRangeEditor::SetCondition(EvaluationCondition* condition) {
    m_condition = condition;
    ClearHistories();
    m_editArmed = 0;
    m_dragChanged = 0;
    m_hitKind = kHitNone;
    m_marqueeActive = 0;
    ResetRangeSelection();
}

// Surplus ranges are dropped from the end; a negative limit empties the list like 0.
void EvaluationRangeEditor::SetMaxRangeCount(int n) {
    m_maxRangeCount = n;
    if (RangeCount() <= n) return;
    auto* ranges = Ranges();
    auto* settings = Settings();
    while (RangeCount() > std::max(n, 0)) {
        // The settings list of a dropped range goes with it: lists and ranges stay in step.
        if (settings->size() == ranges->size()) settings->pop_back();
        ranges->pop_back();
    }
    SyncRangeCount();
    ResetRangeSelection();
    Repaint();
    Notify(RVN_RANGES_CHANGED);
}

bool EvaluationRangeEditor::IsRangeSelected(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_selectionFlags.size() &&
           m_selectionFlags[static_cast<std::size_t>(index)] != 0;
}

// Also takes a new snapshot of the selected rectangles through UpdateSelectionBounds, so a
// following drag starts from where the ranges are now.
void EvaluationRangeEditor::SelectRange(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_selectionFlags.size()) return;
    m_selectionFlags[static_cast<std::size_t>(index)] = 1;
    UpdateSelectionBounds();
}

void EvaluationRangeEditor::DeselectRange(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_selectionFlags.size()) return;
    m_selectionFlags[static_cast<std::size_t>(index)] = 0;
    UpdateSelectionBounds();
}

void EvaluationRangeEditor::ClearRangeSelectionFlags() {
    std::fill(m_selectionFlags.begin(), m_selectionFlags.end(), 0);
}

bool EvaluationRangeEditor::HasSelectedRange() const {
    return GetFirstSelectedRange() >= 0;
}

bool EvaluationRangeEditor::HasMultipleSelectedRanges() const {
    // Counts flags equal to 1, so a flag must be stored as 0 or 1 and no other value.
    return std::count(m_selectionFlags.begin(), m_selectionFlags.end(), 1) >= 2;
}

int EvaluationRangeEditor::GetFirstSelectedRange() const {
    for (std::size_t i = 0; i < m_selectionFlags.size(); ++i)
        if (m_selectionFlags[i] != 0) return static_cast<int>(i);
    return -1;
}

std::vector<int> EvaluationRangeEditor::GetSelectedRanges() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < m_selectionFlags.size(); ++i)
        if (m_selectionFlags[i] != 0) out.push_back(static_cast<int>(i));
    return out;
}

// Sizes the flags to the present ranges, clears them and notifies, even if nothing was selected.
void EvaluationRangeEditor::ResetRangeSelection() {
    m_selectionFlags.assign(static_cast<std::size_t>(RangeCount()), 0);
    UpdateSelectionBounds();
    Notify(RVN_SELECTION_CHANGED);
}

// Takes the snapshot that group moves build on: m_selectedRects holds the start rectangles and
// m_recomputedBounds their union. A drag changes m_selectionBounds alone, so a difference between
// the two bounds shows that something moved. Calling this during a group drag would lose the start
// positions.
void EvaluationRangeEditor::UpdateSelectionBounds() {
    m_selectionFlags.resize(static_cast<std::size_t>(RangeCount()), 0);
    m_selectionBounds = {};
    m_selectedRects.assign(m_selectionFlags.size(), PixelRect{});
    for (std::size_t i = 0; i < m_selectionFlags.size(); ++i) {
        if (m_selectionFlags[i] == 0) continue;
        m_selectedRects[i] = RangeRect(static_cast<int>(i));
        m_selectionBounds = Union(m_selectionBounds, m_selectedRects[i]);
    }
    m_recomputedBounds = m_selectionBounds;
}

bool EvaluationRangeEditor::DrawnAsSelected(int index) const {
    if (!IsRangeSelected(index)) return false;
    // Outside manual mode the flag alone decides; in manual mode the edit tool must be on or the
    // selection set to show permanently.
    if (m_manualMode == 0) return true;
    return m_view.m_toolMode == TOOL_EDIT_RANGES || m_alwaysShowSelection != 0;
}

bool EvaluationRangeEditor::DrawingNewRange() const {
    return m_manualMode != 0 && Tool() == TOOL_DRAW_RANGE && m_view.m_leftDown != 0;
}

// The rectangle is the one before the edit. Undo takes records from the back up to one with
// groupStart set, so the first record pushed for a step carries 1 and the rest 0: three ranges
// moved together are pushed with 1, 0, 0 and return in one step. A null settings pointer means
// that there is no list to restore.
void EvaluationRangeEditor::PushRangeUndoRecord(int kind, int index, int groupStart,
                                                const std::vector<tagSpotAdvanceSettingSpot_define>* settings,
                                                const PixelRect& rect) {
    RangeUndoRecord record;
    record.kind = kind;
    record.index = index;
    record.groupStart = groupStart;
    record.rect = rect;
    if (settings != nullptr) {
        record.spotSettings = *settings;
        record.hasSettings = true;
    }
    m_undo.Push(std::move(record));
}

// Moves from the positions at the press, not the current ones, so repeated mouse moves do not add
// up.
void EvaluationRangeEditor::MoveSelectedRanges(EditPoint press, EditPoint current) {
    const int dx = current.x - press.x, dy = current.y - press.y;
    const PixelRect start = m_dragStartBounds;
    const PixelRect moved = ShiftInside(
        {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy}, Width(), Height());
    // The shift the group as a whole was granted applies to each range, which keeps their
    // distances. If ShiftInside lets 6 of 20 pixels through, each range is moved by 6.
    const int mx = moved.left - start.left, my = moved.top - start.top;
    for (std::size_t i = 0; i < m_selectionFlags.size() && i < m_selectedRects.size(); ++i) {
        if (m_selectionFlags[i] == 0) continue;
        const PixelRect& r = m_selectedRects[i];
        SetRange(static_cast<int>(i),
                 ShiftInside({r.left + mx, r.top + my, r.right + mx, r.bottom + my}, Width(), Height()));
    }
    m_selectionBounds = moved;
}

void EvaluationRangeEditor::ButtonDown(int x, int y, bool shift) {
    const int tool = Tool();
    const EditPoint p = ImagePixel(x, y);
    if (m_manualMode != 0 && tool == TOOL_DRAW_RANGE) {
        if (RangeCount() >= m_maxRangeCount || Ranges() == nullptr || p.x < 0 || p.y < 0 || p.x >= Width() ||
            p.y >= Height()) {
            // The button counts as released, so the moves that follow do not draw a range that was
            // refused.
            m_view.m_leftDown = 0;
            return;
        }
        m_newRangeRect = {p.x, p.y, p.x, p.y};
        return;
    }
    if (tool != TOOL_EDIT_RANGES) return;
    if (m_manualMode == 0) {
        // The handle comes from the last move without a button, which left it in m_hitKind.
        m_pressPoint = p;
        m_pressRect = m_extractionArea;
        m_dragChanged = 0;
        return;
    }
    int found = -1, hit = kHitNone;
    // Selected ranges are tried first, so that one lying under an unselected range can still be
    // grabbed.
    for (int i : GetSelectedRanges()) {
        hit = HitTestRange(RangeRect(i), x, y);
        if (hit != kHitNone) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // Backwards, so that where ranges overlap the later one is taken.
        for (int i = RangeCount() - 1; i >= 0; --i) {
            hit = HitTestRange(RangeRect(i), x, y);
            if (hit != kHitNone) {
                found = i;
                break;
            }
        }
    }
    if (found >= 0) {
        m_pressPoint = p;
        m_pressRect = RangeRect(found);
        const std::vector<int> selected = GetSelectedRanges();
        // Handles resize only a range that was already the sole selection; a press that selects a
        // range, or falls in a group, moves. This is decided before the selection changes below.
        m_hitKind = (selected.size() == 1 && selected[0] == found) ? hit : kHitMove;
        // Without shift, a press on a selected range keeps the whole selection, so that a group
        // can be dragged. Shift takes the range out of it, or adds an unselected one.
        if (IsRangeSelected(found)) {
            if (shift) DeselectRange(found);
        } else {
            if (!shift) ClearRangeSelectionFlags();
            SelectRange(found);
        }
    } else {
        m_marqueeActive = 1;
        m_marqueeStart = p;
        m_marqueeRect = {};
        if (!shift) {
            ClearRangeSelectionFlags();
            UpdateSelectionBounds();
        }
    }
    // Taken after the selection is settled, since MoveSelectedRanges measures its shift from these
    // bounds.
    m_dragStartBounds = m_selectionBounds;
    m_dragChanged = 0;
    Notify(RVN_SELECTION_CHANGED);
}

void EvaluationRangeEditor::MouseMove(int x, int y) {
    const int tool = Tool();
    const EditPoint p = ImagePixel(x, y);
    const bool down = m_view.m_leftDown != 0;
    if (m_manualMode != 0 && tool == TOOL_DRAW_RANGE) {
        if (!down) return;
        // Right and bottom are exclusive, so they may reach the full width and height.
        m_newRangeRect.right = std::clamp(p.x, 0, Width());
        m_newRangeRect.bottom = std::clamp(p.y, 0, Height());
        Repaint();
        return;
    }
    if (tool != TOOL_EDIT_RANGES) return;
    if (m_manualMode == 0) {
        if (down) {
            // Computed from the rectangle at the press, so that moving back to the press point
            // restores it.
            m_extractionArea =
                Normalized(ComputeDraggedRect(m_hitKind, m_pressRect, m_pressPoint, p, Width(), Height()));
            m_dragChanged = 1;
            Repaint();
        } else {
            // With the button up, the handle under the pointer is remembered for the next press
            // and for the cursor.
            m_hitKind = HitTestRange(m_extractionArea, x, y);
        }
        return;
    }
    if (down) {
        if (m_marqueeActive != 0) {
            // The marquee ends on a real pixel and then grows by one to include it: from 10 to 20
            // it covers 10 up to but not including 21. Even a move within one pixel gives a
            // marquee that is not empty.
            const int cx = std::clamp(p.x, 0, Width() - 1), cy = std::clamp(p.y, 0, Height() - 1);
            m_marqueeRect = Normalized({m_marqueeStart.x, m_marqueeStart.y, cx, cy});
            m_marqueeRect.right += 1;
            m_marqueeRect.bottom += 1;
            Repaint();
        } else if (HasSelectedRange()) {
            if (HasMultipleSelectedRanges()) {
                MoveSelectedRanges(m_pressPoint, p);
            } else {
                const int n = GetFirstSelectedRange();
                SetRange(n, Normalized(ComputeDraggedRect(m_hitKind, m_pressRect, m_pressPoint, p, Width(),
                                                          Height())));
            }
            m_editArmed = 1;
            m_dragChanged = 1;
            Repaint();
        }
        return;
    }
    // Handles react only once an edit has armed the selection; until then the hover hit stays
    // none.
    if (m_editArmed != 0 && HasSelectedRange()) {
        if (!HasMultipleSelectedRanges()) {
            m_hitKind = HitTestRange(RangeRect(GetFirstSelectedRange()), x, y);
        } else {
            m_hitKind = kHitNone;
            for (int i : GetSelectedRanges())
                if (HitTestRange(RangeRect(i), x, y) != kHitNone) m_hitKind = kHitMove;
        }
    } else {
        m_hitKind = kHitNone;
    }
}

void EvaluationRangeEditor::ButtonUp(int, int, bool wasDown) {
    const int tool = Tool();
    // A release without its press, such as after a refused drawing or a cancelled marquee, must
    // not finish an edit.
    if (!wasDown) return;
    if (m_manualMode != 0 && tool == TOOL_DRAW_RANGE) {
        const PixelRect n = Normalized(m_newRangeRect);
        // The limit is tested again here as well as at the press; a range that is too small or too
        // many is dropped without an undo record.
        if (Ranges() != nullptr && n.right - n.left >= kMinimumRange && n.bottom - n.top >= kMinimumRange &&
            RangeCount() < m_maxRangeCount) {
            tagEvalRangeRect range{};
            RectToEvalRange(&range, n.left, n.top, n.right, n.bottom);
            Ranges()->push_back(range);
            SyncRangeCount();
            // No index is needed: undoing an addition removes the last range.
            PushRangeUndoRecord(RangeUndoRecord::Added, -1, 1, nullptr, {});
            ClearRangeSelectionFlags();
            UpdateSelectionBounds();
            Notify(RVN_RANGE_ADDED);
        } else {
            ClearRangeSelectionFlags();
            UpdateSelectionBounds();
        }
        m_newRangeRect = {};
        Repaint();
        return;
    }
    if (tool != TOOL_EDIT_RANGES) return;
    if (m_manualMode == 0) {
        if (m_dragChanged != 0) {
            m_dragChanged = 0;
            // A drag that ends where it began leaves nothing to undo.
            if (m_extractionArea != m_pressRect) {
                PushRangeUndoRecord(RangeUndoRecord::AreaChanged, -1, 1, nullptr, m_pressRect);
                Notify(RVN_AREA_CHANGED);
            }
            Repaint();
        }
        return;
    }
    if (m_marqueeActive != 0) {
        m_marqueeActive = 0;
        ClearRangeSelectionFlags();
        const PixelRect m = Normalized(m_marqueeRect);
        // A press without a move leaves the marquee empty, and it then catches nothing.
        for (int i = 0; i < RangeCount(); ++i)
            if (!IsEmpty(m) && MarqueeHolds(m, RangeRect(i)))
                m_selectionFlags[static_cast<std::size_t>(i)] = 1;
        UpdateSelectionBounds();
        m_marqueeRect = {};
        // Also when nothing was caught: the selection was cleared and the page must know.
        Notify(RVN_SELECTION_CHANGED);
        Repaint();
        return;
    }
    m_editArmed = HasSelectedRange() ? 1 : 0;
    if (m_dragChanged != 0) {
        if (HasMultipleSelectedRanges()) {
            // Differing bounds mean that the group moved. The snapshot still holds the rectangles
            // from before the drag, so the records have to be pushed before UpdateSelectionBounds
            // replaces it.
            if (m_selectionBounds != m_recomputedBounds) {
                int first = 1;
                for (int i : GetSelectedRanges()) {
                    PushRangeUndoRecord(RangeUndoRecord::Changed, i, first, nullptr,
                                        m_selectedRects[static_cast<std::size_t>(i)]);
                    first = 0;
                }
            }
            UpdateSelectionBounds();
        } else if (HasSelectedRange()) {
            const int n = GetFirstSelectedRange();
            PixelRect r = RangeRect(n);
            if (r != m_pressRect) {
                // The minimum size is enforced at the end of the drag, not during it. That may
                // bring the old rectangle back, hence the second comparison.
                r = EnforceMinimumRangeSize(r, m_pressRect, m_hitKind, Width(), Height());
                SetRange(n, r);
                if (r != m_pressRect) {
                    // The spots are copied before the rescale and attached after the push, because
                    // KeepRescaledSpots compares the two states and writes to the newest record.
                    std::vector<tagSpotData_define> before = SpotsNow();
                    if (n == 0) RescaleLayout(m_pressRect, r);
                    PushRangeUndoRecord(RangeUndoRecord::Changed, n, 1, nullptr, m_pressRect);
                    KeepRescaledSpots(std::move(before));
                }
            }
            UpdateSelectionBounds();
        }
        Notify(RVN_RANGES_CHANGED);
    }
    m_dragChanged = 0;
    Repaint();
}

void EvaluationRangeEditor::ArrowKey(int dx, int dy) {
    if (m_manualMode == 0 || Tool() != TOOL_EDIT_RANGES || m_view.m_leftDown != 0 || !HasSelectedRange())
        return;
    if (HasMultipleSelectedRanges()) {
        // Makes the present positions the start of the move, so that each key press shifts from
        // where the last one ended.
        UpdateSelectionBounds();
        m_dragStartBounds = m_selectionBounds;
        // A key press is handled as a drag from the origin by dx and dy, with the same limits at
        // the border.
        MoveSelectedRanges({0, 0}, {dx, dy});
        if (m_selectionBounds == m_recomputedBounds) return;
        int first = 1;
        // The snapshot still has the old rectangles here; it is renewed after the records are
        // made.
        for (int i : GetSelectedRanges()) {
            PushRangeUndoRecord(RangeUndoRecord::Changed, i, first, nullptr,
                                m_selectedRects[static_cast<std::size_t>(i)]);
            first = 0;
        }
        UpdateSelectionBounds();
        m_dragStartBounds = m_selectionBounds;
    } else {
        const int n = GetFirstSelectedRange();
        const PixelRect old = RangeRect(n);
        const PixelRect moved =
            ShiftInside({old.left + dx, old.top + dy, old.right + dx, old.bottom + dy}, Width(), Height());
        // At the border the key moves nothing, and nothing is recorded.
        if (moved == old) return;
        SetRange(n, moved);
        PushRangeUndoRecord(RangeUndoRecord::Changed, n, 1, nullptr, old);
        UpdateSelectionBounds();
    }
    Repaint();
    Notify(RVN_RANGES_CHANGED);
}

void EvaluationRangeEditor::DeleteKey() {
    DeleteSelectedRanges();
}

void EvaluationRangeEditor::CancelMarquee() {
    m_marqueeActive = 0;
    // Ends the drag as well, so that later moves are not taken for a marquee or a range move.
    m_view.m_leftDown = 0;
    Repaint();
}

// Needs manual mode, the edit tool as the chosen mode and a selection. The whole deletion forms
// one undo step.
void EvaluationRangeEditor::DeleteSelectedRanges() {
    if (m_manualMode == 0 || m_view.m_toolMode != TOOL_EDIT_RANGES || !HasSelectedRange()) return;
    auto* ranges = Ranges();
    auto* settings = Settings();
    const PixelRect whole{0, 0, Width(), Height()};
    std::vector<tagSpotData_define> spotsBefore = SpotsNow();
    int first = 1;
    bool firstDeleted = false;
    PixelRect deletedFirst{};
    // From the back, so that the indexes still to come stay valid. Undo runs the other way:
    // deleting ranges 1 and 3 of four records 3, then 1, and undo inserts 1 first, after which
    // index 3 fits again.
    for (int i = RangeCount() - 1; i >= 0; --i) {
        if (!IsRangeSelected(i)) continue;
        const PixelRect old = RangeRect(i);
        if (RangeCount() == 1) {
            // The last range is never removed: it becomes the whole image.
            RescaleLayout(old, whole);
            PushRangeUndoRecord(RangeUndoRecord::Changed, 0, first, nullptr, old);
            SetRange(0, whole);
        } else {
            // Settings are saved and erased only while there is one list for each range; otherwise
            // an index would not name the right list.
            const bool parallel = settings->size() == ranges->size();
            PushRangeUndoRecord(RangeUndoRecord::Deleted, i, first,
                                parallel ? &(*settings)[static_cast<std::size_t>(i)].spots : nullptr, old);
            if (parallel) settings->erase(settings->begin() + i);
            ranges->erase(ranges->begin() + i);
            // The flag goes along with its range, so that the flags still to be tested keep their
            // positions.
            m_selectionFlags.erase(m_selectionFlags.begin() + i);
            if (i == 0) {
                firstDeleted = true;
                deletedFirst = old;
            }
        }
        first = 0;
    }
    SyncRangeCount();
    // The layout follows from the removed first range to the one now in its place. A last range
    // turned into the whole image has been rescaled in the loop and does not set firstDeleted.
    if (firstDeleted && RangeCount() > 0) RescaleLayout(deletedFirst, RangeRect(0));
    // Belongs to the record pushed last, which undo takes first.
    KeepRescaledSpots(std::move(spotsBefore));
    m_editArmed = 0;
    ResetRangeSelection();
    Notify(RVN_RANGES_CHANGED);
    Notify(RVN_SELECTION_CHANGED);
    Repaint();
}

// Takes back one step: records are undone from the newest until one that starts a group. Each kind
// reverses its own change to ranges, settings, selection and layout, and spots kept with a record
// are put back at the end.
void EvaluationRangeEditor::UndoRangeEdit() {
    if (m_undo.Empty() || m_condition == nullptr) return;
    auto* ranges = Ranges();
    auto* settings = Settings();
    bool flagsCleared = false;
    const std::vector<tagSpotData_define> spotsAtStart = SpotsNow();
    std::optional<std::vector<tagSpotData_define>> spotsToRestore;
    std::optional<PixelRect> clearedFirst; // the first range the undo of an extraction removed
    while (!m_undo.Empty()) {
        RangeUndoRecord record = m_undo.TakeBack();
        // Kept spots apply only if the layout still equals the state after the edit; spots changed
        // since then are rescaled instead of overwritten.
        if (record.hasSpots && SameSpots(record.spotsAfter, spotsAtStart))
            spotsToRestore = std::move(record.spotsBefore);
        // Cleared once for the step, so that the ranges it restores end up selected together.
        if ((record.kind == RangeUndoRecord::Deleted || record.kind == RangeUndoRecord::Changed) &&
            !flagsCleared) {
            ClearRangeSelectionFlags();
            flagsCleared = true;
        }
        switch (record.kind) {
        case RangeUndoRecord::Added:
            if (!ranges->empty()) {
                // The newest range may have received a settings list since it was added; that list
                // has to go with it.
                if (settings->size() == ranges->size()) settings->pop_back();
                ranges->pop_back();
            }
            SyncRangeCount();
            m_editArmed = 0;
            ResetRangeSelection();
            break;
        case RangeUndoRecord::Deleted: {
            if (record.index < 0 || record.index > RangeCount()) break;
            // These three describe the state before the insertion, which changes the sizes and
            // range 0.
            const bool parallel = settings->size() == ranges->size();
            const PixelRect firstBefore = RangeRect(0);
            const bool hadRanges = RangeCount() > 0;
            tagEvalRangeRect range{};
            const PixelRect& r = record.rect;
            RectToEvalRange(&range, r.left, r.top, r.right, r.bottom);
            ranges->insert(ranges->begin() + record.index, range);
            m_selectionFlags.insert(m_selectionFlags.begin() + record.index, 1);
            if (record.hasSettings && parallel) {
                tagSpotAdvanceSettingEval_define list{std::move(record.spotSettings)};
                // Empty and parallel means that there are no ranges either, so the index checked
                // above is 0.
                if (settings->empty())
                    settings->insert(settings->begin() + record.index, std::move(list));
                else
                    InsertSpotAdvanceSettingList(std::move(list), *settings, record.index);
            }
            SyncRangeCount();
            // The deletion rescaled the layout to the next range (the extraction to its first
            // range); back to the restored one.
            if (record.index == 0 && hadRanges) RescaleLayout(firstBefore, record.rect);
            // After an extraction the list is empty when range 0 comes back, so the layout is
            // rescaled from the first extracted range remembered by the mode record.
            if (record.index == 0 && !hadRanges && clearedFirst) RescaleLayout(*clearedFirst, record.rect);
            UpdateSelectionBounds();
            m_editArmed = 0;
            Notify(RVN_SELECTION_CHANGED);
            break;
        }
        case RangeUndoRecord::Changed: {
            if (record.index < 0 || record.index >= RangeCount()) break;
            // Read before SetRange overwrites it, as the rescale needs both rectangles.
            const PixelRect before = RangeRect(record.index);
            SetRange(record.index, record.rect);
            m_editArmed = 1;
            SelectRange(record.index);
            if (record.index == 0) RescaleLayout(before, record.rect);
            Notify(RVN_SELECTION_CHANGED);
            break;
        }
        case RangeUndoRecord::AreaChanged:
            m_extractionArea = record.rect;
            Notify(RVN_AREA_RESTORED);
            break;
        case RangeUndoRecord::ModeSwitched:
            // The record holds no mode, it just flips the present one. The caller must therefore
            // have switched modes after recording.
            m_manualMode = m_manualMode != 0 ? 0 : 1;
            Notify(RVN_MODE_RESTORED);
            if (m_manualMode != 0) {
                // The extracted ranges go with their settings lists; the records before re-insert both.
                if (!ranges->empty()) clearedFirst = RangeRect(0);
                ranges->clear();
                settings->clear();
                SyncRangeCount();
                ResetRangeSelection();
            } else {
                Notify(RVN_AREA_CHANGED);
            }
            break;
        default:
            break;
        }
        // Tested after the record has been undone, because the group's first record belongs to the
        // step too.
        if (record.groupStart != 0) break;
    }
    // The spots as they were before the step, where nothing changed them since.
    if (spotsToRestore && Layout() != nullptr) Layout()->spots = std::move(*spotsToRestore);
    // Called once per step, when its whole group has been taken from the history.
    m_undo.GroupUndone();
    SyncRangeCount();
    Notify(RVN_RANGES_CHANGED);
    Repaint();
}

// Does nothing for no range, for several, or for one that already covers the image, so no empty
// undo step arises.
void EvaluationRangeEditor::FitSingleRangeToImage() {
    if (RangeCount() != 1) return;
    const PixelRect whole{0, 0, Width(), Height()};
    const PixelRect old = RangeRect(0);
    if (old == whole) return;
    std::vector<tagSpotData_define> before = SpotsNow();
    RescaleLayout(old, whole);
    PushRangeUndoRecord(RangeUndoRecord::Changed, 0, 1, nullptr, old);
    KeepRescaledSpots(std::move(before));
    SetRange(0, whole);
    UpdateSelectionBounds();
    Notify(RVN_RANGES_CHANGED);
    Repaint();
}

// To be called while the old ranges are still in place; it neither clears them nor switches the
// mode. Three ranges give the records 2, 1, 0 and then the mode switch, with the group start on 2.
// Undo thus first switches back and clears the extracted ranges, then inserts 0, 1 and 2.
void EvaluationRangeEditor::RecordRangesBeforeExtraction() {
    if (m_condition == nullptr) return;
    auto* settings = Settings();
    const bool parallel = settings->size() == Ranges()->size();
    const int last = RangeCount() - 1;
    for (int i = last; i >= 0; --i)
        PushRangeUndoRecord(RangeUndoRecord::Deleted, i, i == last ? 1 : 0,
                            parallel ? &(*settings)[static_cast<std::size_t>(i)].spots : nullptr,
                            RangeRect(i));
    // Without ranges this is the step's only record and has to start the group itself.
    PushRangeUndoRecord(RangeUndoRecord::ModeSwitched, -1, last < 0 ? 1 : 0, nullptr, {});
}

// Expects the pasted ranges to be at the end of the list already. They form one undo step, and
// since each Added record removes the last range, undoing n of them takes away just the pasted
// ones.
void EvaluationRangeEditor::SelectPastedRanges(int n) {
    // Brings the flags to the new number of ranges; SelectRange would ignore an index beyond them.
    ResetRangeSelection();
    n = std::clamp(n, 0, RangeCount());
    for (int k = 0; k < n; ++k)
        PushRangeUndoRecord(RangeUndoRecord::Added, -1, k == 0 ? 1 : 0, nullptr, {});
    for (int i = RangeCount() - n; i < RangeCount(); ++i)
        SelectRange(i);
    Notify(RVN_SELECTION_CHANGED);
}

// Saves the area as it is now, so it has to run before the area is changed.
void EvaluationRangeEditor::RecordAreaForUndo() {
    PushRangeUndoRecord(RangeUndoRecord::AreaChanged, -1, 1, nullptr, m_extractionArea);
}

// Counterpart of RecordAreaForUndo for a change that did not take place. It acts only if the
// newest record is one of the area, and leaves other edits in the history.
void EvaluationRangeEditor::DiscardAreaUndoRecord() {
    if (m_undo.Empty() || m_undo.Back().kind != RangeUndoRecord::AreaChanged) return;
    const RangeUndoRecord record = m_undo.TakeBack();
    if (record.groupStart != 0) m_undo.GroupUndone();
}

// The hit tests of ranges and spots number their handles as the cursors do.
static_assert(range_edit::kHitMove == kHandleInside);

// 0 means that the editor has no cursor to offer: the point is outside the view, a key overrides
// the tool, or the tool is not one of ranges.
int EvaluationRangeEditor::CursorId(int x, int y) {
    if (!m_view.IsPointInViewArea(x, y) || m_view.m_keyboardOverride != TOOL_NONE) return 0;
    const int tool = m_view.m_toolMode;
    if (tool == TOOL_DRAW_RANGE) return kCursorArrow;
    if (tool != TOOL_EDIT_RANGES) return 0;
    // Uses the hit from the last MouseMove and does not test the point again, so the move has to
    // be handled first. During a drag the handle therefore stays the one that was grabbed.
    return HandleCursor(m_hitKind, m_view.m_leftDown != 0, HeldHandleCursor::EndHeld);
}

} // namespace zy
