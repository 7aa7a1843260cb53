/*
 * Holds the rules of a page that edits a spot layout: which drawing tools are available, how a
 * grid becomes a list of explicit spots, and how new grid inputs enter the condition. The spot
 * limit follows from the number of ranges, and the advanced settings are reset where the spot list
 * is emptied or replaced.
 */
#include "app/spot/SpotPageState.h"

#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/spot/RangePageState.h"
#include "app/spot/SpotClipboardEditor.h"

namespace zy {

int SpotPageState::MaxSpotCount() const {
    return MaxSpotCountForRangeCount(static_cast<int>(m_condition.rangeDef.ranges.size()));
}

bool SpotPageState::CanDrawSpots() const {
    return !IsGrid() && static_cast<int>(m_condition.spotLayout.spots.size()) < MaxSpotCount();
}

int SpotPageState::ToolAfterSpotChange(int tool) const {
    const bool drawing = tool == Circle || tool == Rectangle || tool == Polygon;
    // Falls back to Select once a grid or a full list rules out drawing; other tools are kept.
    return drawing && !CanDrawSpots() ? Select : tool;
}

int SpotPageState::ToolAfterZoom(int tool, double zoom) {
    return RangePageState::ToolAfterZoom(tool, zoom, Select);
}

int SpotPageState::ConvertGridToExplicit() {
    SpotLayoutDef& layout = m_condition.spotLayout;
    const std::vector<tagEvalRangeRect>& ranges = m_condition.rangeDef.ranges;
    const tagEvalRangeRect area = ranges.empty() ? tagEvalRangeRect{0, 0, 979, 979} : ranges[0];
    std::vector<tagSpotData_define> generated;
    {
        // The instance works from the layout, so its spots are copied out and its scope ends
        // before the list and layoutKind are changed.
        SpotLayoutInstance instance(&layout, area);
        for (int i = 0; i < instance.GetSpotCount(); ++i)
            generated.push_back(*instance.GetSpot(i));
    }
    layout.spots = std::move(generated);
    for (tagSpotData_define& spot : layout.spots)
        spot.vertexCount = static_cast<std::int16_t>(spot.vertices.size());
    layout.spotCount = static_cast<std::int16_t>(layout.spots.size());
    layout.layoutKind = 0;
    if (layout.spots.empty())
        ResetSpotAdvanceSettings(m_condition.advancedSettings, static_cast<int>(ranges.size()), 0);
    return static_cast<int>(layout.spots.size());
}

void SpotPageState::ApplyNewLayout(const NewLayoutInputs& in, std::vector<tagSpotData_define> spots) {
    SpotLayoutDef& layout = m_condition.spotLayout;
    layout.layoutKind = 1;
    layout.rows = static_cast<std::int16_t>(in.rows);
    layout.columns = static_cast<std::int16_t>(in.columns);
    layout.gridShape = static_cast<std::int16_t>(in.shape);
    layout.diameter = static_cast<std::int16_t>(in.diameter);
    layout.rectHeight = static_cast<std::int16_t>(in.rectHeight);
    layout.rectWidth = static_cast<std::int16_t>(in.rectWidth);
    layout.marginsAsDivisors = static_cast<std::int16_t>(in.marginMode == NewLayoutInputs::Fractions ? 1 : 0);
    layout.marginsToCentres = static_cast<std::int16_t>(in.marginsToCentres ? 1 : 0);
    layout.marginLeft = in.marginLeft;
    layout.marginTop = in.marginTop;
    layout.marginRight = in.marginRight;
    layout.marginBottom = in.marginBottom;
    // With no spots passed in, the grid fields are updated but the existing spot list and advanced
    // settings stay as they are.
    if (spots.empty()) return;
    layout.spots = std::move(spots);
    ResetSpotAdvanceSettings(m_condition.advancedSettings,
                             static_cast<int>(m_condition.rangeDef.ranges.size()), in.rows * in.columns);
}

} // namespace zy
