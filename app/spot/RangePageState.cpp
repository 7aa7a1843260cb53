/*
 * Keeps a condition's ranges, spot layout and settings lists in step while ranges are extracted
 * automatically. SwitchToAutomatic, ChangeParameters and ChangeArea write their new values at once
 * and note in m_pending what was done. The extraction then ends in CancelExtraction, which takes
 * the noted change back, or in ApplyExtraction, which takes over the found ranges. Only the latest
 * action is noted, so one has to be settled before the next begins.
 */
#include "app/spot/RangePageState.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/views/ImageViewState.h"

#include <algorithm>

namespace zy {

namespace {

tagSpotAdvanceSettingEval_define DefaultList(const EvaluationCondition& c) {
    // The first list tells how many spot records a range has; the new records are
    // value-initialized.
    const std::size_t n = c.advancedSettings.empty() ? 0 : c.advancedSettings.front().spots.size();
    return tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(n)};
}

} // namespace

RangePageState::RangePageState(EvaluationCondition& condition, int imageSize)
    : m_condition(condition), m_imageSize(imageSize) {}

bool RangePageState::CanDrawRange() const {
    return !IsAutomatic() && static_cast<int>(m_condition.rangeDef.ranges.size()) <
                                 MaxRangeCountForLayout(m_condition.spotLayout);
}

bool RangePageState::CanUseWholeImage(const PixelRect& viewArea) const {
    // Right and bottom are exclusive here, 0 to 980 for size 980, while the stored range ends at
    // 979. That is why the range goes through EvalRangeToRect before it is compared.
    const PixelRect whole{0, 0, m_imageSize, m_imageSize};
    if (IsAutomatic()) return !(viewArea == whole);
    const std::vector<tagEvalRangeRect>& ranges = m_condition.rangeDef.ranges;
    return ranges.size() == 1 && !(EvalRangeToRect(&ranges[0]) == whole);
}

bool RangePageState::HasPolygonSpot() const {
    const std::vector<tagSpotData_define>& spots = m_condition.spotLayout.spots;
    return std::any_of(spots.begin(), spots.end(),
                       [](const tagSpotData_define& s) { return s.shape == tagSpotData_define::Polygon; });
}

int RangePageState::ToolAfterZoom(int tool, double zoom, int editTool) {
    // A tool that can do nothing at the new zoom gives way to editTool; other tools stay selected.
    if (tool == TOOL_ZOOM_IN && !CanZoomIn(zoom)) return editTool;
    if ((tool == TOOL_ZOOM_OUT || tool == TOOL_PAN) && !CanZoomOutOrPan(zoom)) return editTool;
    return tool;
}

int RangePageState::SharedToolCode(int toolMode, bool zoomed) {
    if (toolMode == 0) return 1;
    if (toolMode == 1) return 2;
    // Mode 2 has its own code only while zoomed and otherwise shares 0 with the remaining modes.
    if (toolMode == 2 && zoomed) return 3;
    return 0;
}

void RangePageState::SwitchToAutomatic() {
    m_condition.rangeDef.rangeMode = 1;
    m_pending = ModeSwitchedOn;
}

void RangePageState::ChangeParameters(int countY, int countX, float percent) {
    EvalRangeDef& r = m_condition.rangeDef;
    // The old values have to be saved before they are overwritten, as CancelExtraction has no
    // other source for them.
    m_savedCountY = r.countY;
    m_savedCountX = r.countX;
    m_savedPercent = r.extractPercent;
    m_pending = ParametersChanged;
    r.rangeMode = 1;
    r.countY = static_cast<std::int16_t>(countY);
    r.countX = static_cast<std::int16_t>(countX);
    r.extractPercent = percent;
}

void RangePageState::ChangeArea(const EvalRangeDef::Area& area, bool restoredByUndo) {
    m_savedArea = m_condition.rangeDef.autoArea;
    // Both kinds of change restore the same saved area on a cancel, but they differ in the answer
    // to the caller: DiscardAreaUndo for a fresh change, RecordAreaForUndo for one that came from
    // an undo.
    m_pending = restoredByUndo ? AreaRestored : AreaChanged;
    m_condition.rangeDef.rangeMode = 1;
    m_condition.rangeDef.autoArea = area;
}

void RangePageState::UseWholeImageArea() {
    const auto n = static_cast<std::int16_t>(m_imageSize);
    ChangeArea({0, 0, n, n}, false);
}

RangePageState::Rollback RangePageState::CancelExtraction() {
    EvalRangeDef& r = m_condition.rangeDef;
    // The note is cleared before the switch, so a second cancel finds Nothing and does not put old
    // values back again.
    const PendingAction pending = m_pending;
    m_pending = Nothing;
    switch (pending) {
    case ModeSwitchedOn:
        r.rangeMode = 0;
        return Rollback::ModeButtonOff;
    case ParametersChanged:
        r.countY = m_savedCountY;
        r.countX = m_savedCountX;
        r.extractPercent = m_savedPercent;
        return Rollback::None;
    case AreaChanged:
        r.autoArea = m_savedArea;
        return Rollback::DiscardAreaUndo;
    case AreaRestored:
        r.autoArea = m_savedArea;
        return Rollback::RecordAreaForUndo;
    case Nothing:
        break;
    }
    return Rollback::ViewToAutomatic;
}

void RangePageState::ApplyExtraction(std::vector<tagEvalRangeRect> found, const PixelRect& area) {
    EvalRangeDef& r = m_condition.rangeDef;
    m_pending = Nothing;
    // Finding nothing counts as one range over the whole image, with inclusive ends: 0 to 979 for
    // size 980. It also makes sure that found[0] exists below.
    if (found.empty()) {
        const auto last = static_cast<std::int16_t>(m_imageSize - 1);
        found.push_back({0, 0, last, last});
    }
    // The limit is at least 1, so that the cut cannot empty the list whose first entry is read
    // below.
    const std::size_t limit =
        static_cast<std::size_t>(std::max(1, MaxRangeCountForLayout(m_condition.spotLayout)));
    if (found.size() > limit) found.resize(limit);
    r.autoArea = {static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
                  static_cast<std::int16_t>(area.right), static_cast<std::int16_t>(area.bottom)};
    if (!r.ranges.empty()) {
        // The old first range must be read before the list is replaced, because the spot layout is
        // rescaled from it to the new first range.
        const PixelRect oldFirst{r.ranges[0].left, r.ranges[0].top, r.ranges[0].right, r.ranges[0].bottom};
        const PixelRect newFirst{found[0].left, found[0].top, found[0].right, found[0].bottom};
        RescaleSpotLayout(m_condition.spotLayout, oldFirst, newFirst);
    }
    CopyEvalRangeRectList(&found, &r.ranges);
    r.rangeCount = static_cast<std::int16_t>(r.ranges.size());

    std::vector<tagSpotAdvanceSettingEval_define>& lists = m_condition.advancedSettings;
    if (lists.empty()) return; // no settings kept: none are made
    // Taken before the lists are cut or extended, while the first list still gives the record
    // count.
    const tagSpotAdvanceSettingEval_define defaults = DefaultList(m_condition);
    if (r.ranges.size() < lists.size()) {
        // With 5 lists and 3 ranges, indexes 3 and 4 are surplus. Lists go from the end, so the
        // remaining ones keep their index.
        std::vector<int> surplus;
        for (std::size_t i = r.ranges.size(); i < lists.size(); ++i)
            surplus.push_back(static_cast<int>(i));
        RemoveSpotAdvanceSettingLists(lists, surplus);
    }
    while (lists.size() < r.ranges.size())
        lists.push_back(defaults);
}

// Call this after the range has been put into the list: the count and the number of settings lists
// are both derived from the list's size.
void RangePageState::OnRangeAdded() {
    m_condition.rangeDef.rangeCount = static_cast<std::int16_t>(m_condition.rangeDef.ranges.size());
    std::vector<tagSpotAdvanceSettingEval_define>& lists = m_condition.advancedSettings;
    if (lists.empty()) return; // no settings kept: none are made
    const tagSpotAdvanceSettingEval_define defaults = DefaultList(m_condition);
    while (lists.size() < m_condition.rangeDef.ranges.size())
        lists.push_back(defaults);
}

bool RangePageState::EnforcePolygonLock() {
    // True means that the mode was changed here, since a layout with a polygon spot is not kept in
    // automatic mode.
    if (!HasPolygonSpot() || !IsAutomatic()) return false;
    m_condition.rangeDef.rangeMode = 0;
    return true;
}

} // namespace zy
