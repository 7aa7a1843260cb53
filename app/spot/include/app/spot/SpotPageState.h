#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/NewLayoutModel.h"

#include <vector>

namespace zy {

// The spot page's rules without its windows: which tools are enabled, where the active tool falls
// back to, and the two layout changes of its toolbar (a grid made explicit, a new grid from the
// new-layout dialog). Works on the dialog's working condition.
class SpotPageState {
public:
    // Tool modes of the spot views.
    enum Tool { ZoomIn = 0, ZoomOut = 1, Pan = 2, Circle = 6, Rectangle = 7, Polygon = 8, Select = 9 };

    explicit SpotPageState(EvaluationCondition& condition) : m_condition(condition) {}

    bool IsGrid() const { return m_condition.spotLayout.layoutKind == 1; }
    int MaxSpotCount() const;
    // Drawing tools (and the menu's paste): explicit spots below the maximum for the range count.
    bool CanDrawSpots() const;
    // Copy, paste and the grid-to-explicit conversion's other tools: explicit spots only.
    bool CanEditSpots() const { return !IsGrid(); }
    bool CanDeleteSpots(int selectedCount) const { return !IsGrid() && selectedCount > 0; }
    // The tool after a change of the spots: drawing tools give way to selection once no spot may be added.
    int ToolAfterSpotChange(int tool) const;
    // The tool after a zoom change: zoom in at 32, zoom out and pan at 1 fall back to selection.
    static int ToolAfterZoom(int tool, double zoom);

    // Replaces the explicit spots by the grid's spots in the first range; the layout becomes explicit.
    // Returns the number of spots.
    int ConvertGridToExplicit();

    // The new-layout dialog ended with OK: its values go into the definition (a grid from now on);
    // when it laid spots out, they replace the explicit spots and every range gets rows x columns
    // default settings.
    void ApplyNewLayout(const NewLayoutInputs& inputs, std::vector<tagSpotData_define> spots);

private:
    EvaluationCondition& m_condition;
};

} // namespace zy
