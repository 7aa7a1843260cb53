#pragma once

#include "app/core/EvaluationCondition.h"
#include "shared/PixelRect.h"
#include "shared/tagEvalRangeRect.h"

#include <vector>

namespace zy {

// The range page's rules without its windows: which tools are enabled, what the next extraction
// changes (so that a cancelled extraction takes exactly that back), what an extraction's result does
// to the condition, and the lock of automatic mode while the layout holds a polygon spot. Works on
// the dialog's working condition, edited at image size n.
class RangePageState {
public:
    // What the next extraction changes.
    enum PendingAction {
        Nothing = 0,
        ModeSwitchedOn = 1,
        ParametersChanged = 2,
        AreaChanged = 3,
        AreaRestored = 4
    };

    // What the view must do after a cancelled extraction.
    enum class Rollback {
        ViewToAutomatic,   // nothing was pending: the view shows automatic mode again
        ModeButtonOff,     // automatic mode is off again
        None,              // parameters restored; nothing for the view
        DiscardAreaUndo,   // area restored; drop the view's area undo record
        RecordAreaForUndo, // area restored; record it for undo again
    };

    RangePageState(EvaluationCondition& condition, int imageSize);

    int ImageSize() const { return m_imageSize; }
    bool IsAutomatic() const { return m_condition.rangeDef.rangeMode == 1; }
    PendingAction Pending() const { return m_pending; }
    void ClearPending() { m_pending = Nothing; }

    // Tool enabling. Drawing a range: manual mode and fewer ranges than the layout allows, the
    // same rule at start as later.
    bool CanDrawRange() const;
    // Whole image: automatic mode with an area other than the whole image, or manual mode with one
    // range that does not cover it. viewArea: right and bottom exclusive.
    bool CanUseWholeImage(const PixelRect& viewArea) const;
    bool CanDeleteRanges(int selectedCount) const { return !IsAutomatic() && selectedCount > 0; }
    // The mode button and the extraction settings: not while the layout holds a polygon spot.
    bool CanUseAutomaticMode() const { return !HasPolygonSpot(); }
    bool HasPolygonSpot() const;
    static bool CanZoomIn(double zoom) { return zoom < 32.0; }
    static bool CanZoomOutOrPan(double zoom) { return zoom > 1.0; }
    // The tool after a zoom change: zoom in where it cannot zoom further, zoom out and pan at the
    // whole picture give way to editTool.
    static int ToolAfterZoom(int tool, double zoom, int editTool);
    // Published to the other pages: 1 zoom in, 2 zoom out, 3 pan while zoomed, else 0.
    static int SharedToolCode(int toolMode, bool zoomed);

    // The changes that start an extraction; each remembers what a cancel restores.
    void SwitchToAutomatic();
    void ChangeParameters(int countY, int countX, float percent);
    void ChangeArea(const EvalRangeDef::Area& area, bool restoredByUndo);
    // Whole-image button in automatic mode: the area becomes the whole image.
    void UseWholeImageArea();
    // Back to manual mode (mode button in automatic mode).
    void SwitchToManual() { m_condition.rangeDef.rangeMode = 0; }

    // A cancelled extraction: the condition as it was before the pending change; ranges unchanged.
    Rollback CancelExtraction();

    // An extraction's result: the ranges found (inclusive; at most as many as the layout allows are
    // kept, in the library's order), the area searched. The spot layout follows the first range, the
    // settings lists follow the ranges (new ones with as many default records as the first holds; a
    // condition that keeps no settings lists gets none).
    void ApplyExtraction(std::vector<tagEvalRangeRect> found, const PixelRect& area);

    // A range drawn by hand (already in the ranges): its settings list, with as many default records as
    // the first holds. A condition that keeps no settings lists gets none.
    void OnRangeAdded();

    // While the layout holds a polygon spot, automatic mode is switched off. True when that changed
    // the mode (only then does the view record a mode step for undo).
    bool EnforcePolygonLock();

private:
    EvaluationCondition& m_condition;
    int m_imageSize;
    PendingAction m_pending = Nothing;
    std::int16_t m_savedCountY = 1;
    std::int16_t m_savedCountX = 1;
    float m_savedPercent = 30.0f;
    EvalRangeDef::Area m_savedArea;
};

} // namespace zy
