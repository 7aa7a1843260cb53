#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/core/tagSpotAdvanceSettingSpot_define.h"
#include "app/spot/RangeEditRules.h"
#include "app/spot/UndoHistory.h"
#include "shared/PixelRect.h"

#include <functional>
#include <vector>

namespace zy {

class ImageViewState;

// Tool modes of the editing views beyond the base view's 0 to 3.
inline constexpr int TOOL_DRAW_RANGE = 4;
inline constexpr int TOOL_EDIT_RANGES = 5;
inline constexpr int TOOL_CIRCLE = 6;
inline constexpr int TOOL_RECTANGLE = 7;
inline constexpr int TOOL_POLYGON = 8;
inline constexpr int TOOL_EDIT_SPOTS = 9;
inline constexpr int TOOL_PICK_RANGE = 10;

// Notification codes of the range and spot views to their parent.
inline constexpr int RVN_RANGE_ADDED = 0x52C;
inline constexpr int RVN_RANGES_CHANGED = 0x52D;
inline constexpr int RVN_SELECTION_CHANGED = 0x52E;
inline constexpr int RVN_AREA_CHANGED = 0x52F;
inline constexpr int RVN_AREA_RESTORED = 0x530;
inline constexpr int RVN_MODE_RESTORED = 0x531;
inline constexpr int SVN_SPOTS_CHANGED = 0x532;
inline constexpr int SVN_SELECTION_CHANGED = 0x533;
inline constexpr int SVN_RANGE_PICKED = 0x534;
inline constexpr int SVN_MARQUEE_STARTED = 0x535;
inline constexpr int SVN_SPOT_ADDED = 0x536;

// One step of range editing, as it was before the step. Rectangles are exclusive.
struct RangeUndoRecord {
    enum Kind { Added = 0, Deleted = 1, Changed = 2, AreaChanged = 3, ModeSwitched = 4 };
    int kind = Added;
    int index = -1;
    int groupStart = 0;
    PixelRect rect{};
    // Deleted: the range's per-spot settings (owned copies).
    std::vector<tagSpotAdvanceSettingSpot_define> spotSettings;
    bool hasSettings = false; // the condition kept settings lists when the record was made
    // A step that rescaled the explicit spots: they as they were before it and as it left them.
    // Rescaling rounds and pulls spots into the range, so its undo puts the earlier spots back
    // while the spots are still as the step left them.
    bool hasSpots = false;
    std::vector<tagSpotData_define> spotsBefore;
    std::vector<tagSpotData_define> spotsAfter;
};

// The editing rules of the evaluation-range view without a window: selection, drawing a new range,
// moving and resizing by handles and keys, the marquee, the extraction area of automatic mode,
// deletion and the undo history. It edits the lists of a bound condition in place; the view maps
// its mouse and keys onto it and paints from its state. Points are client coordinates of the
// view's window, converted through the view's state.
class EvaluationRangeEditor {
public:
    explicit EvaluationRangeEditor(ImageViewState& view);
    virtual ~EvaluationRangeEditor() = default;
    EvaluationRangeEditor(const EvaluationRangeEditor&) = delete;
    EvaluationRangeEditor& operator=(const EvaluationRangeEditor&) = delete;

    // code, posted (queued behind waiting events) or sent (handled before the call returns).
    std::function<void(int code, bool posted)> onNotify;
    std::function<void()> onRepaint;

    // Binds the condition whose ranges, spot layout and per-spot settings are edited (null: none).
    // Clears the selection (notified) and both undo histories: records of another condition never
    // reach these lists.
    virtual void SetCondition(EvaluationCondition* condition);
    EvaluationCondition* Condition() const { return m_condition; }
    void SetExtractionArea(int left, int top, int right, int bottom) {
        m_extractionArea = {left, top, right, bottom};
    }
    // Drops ranges from the end (with their settings lists) beyond n.
    void SetMaxRangeCount(int n);
    int MaxRangeCount() const { return m_maxRangeCount; }
    void SetManualMode(int manual) { m_manualMode = manual; }
    int ManualMode() const { return m_manualMode; }

    void SelectRange(int index);
    void DeselectRange(int index);
    void ClearRangeSelectionFlags();
    bool HasSelectedRange() const;
    bool HasMultipleSelectedRanges() const;
    int GetFirstSelectedRange() const;
    std::vector<int> GetSelectedRanges() const;
    void ResetRangeSelection();
    void UpdateSelectionBounds();
    bool IsRangeSelected(int index) const;

    void DeleteSelectedRanges();
    void UndoRangeEdit();
    void FitSingleRangeToImage();
    void RecordRangesBeforeExtraction();
    // After a recorded step changed the explicit spots (the extraction rescales them to the new
    // first range): keeps the spots before it on the newest record, for its undo.
    void KeepRescaledSpots(std::vector<tagSpotData_define> before);
    void SelectPastedRanges(int n);
    void RecordAreaForUndo();
    void DiscardAreaUndoRecord();
    void PushRangeUndoRecord(int kind, int index, int groupStart,
                             const std::vector<tagSpotAdvanceSettingSpot_define>* settings,
                             const PixelRect& rect);
    const UndoHistory<RangeUndoRecord>& RangeHistory() const { return m_undo; }

    // Mouse and keys, after the base view's state has handled them (wasDown: the base view's button
    // flag before the release).
    virtual void ButtonDown(int x, int y, bool shift);
    virtual void MouseMove(int x, int y);
    virtual void ButtonUp(int x, int y, bool wasDown);
    virtual void ArrowKey(int dx, int dy);
    virtual void DeleteKey();
    virtual void CancelMarquee();
    virtual bool IsMarqueeActive() const { return m_marqueeActive != 0; }
    // The cursor resource for the pointer at (x, y); 0 leaves it to the base view.
    virtual int CursorId(int x, int y);

    int Width() const;
    int Height() const;
    int RangeCount() const;
    // Range i as an exclusive rectangle.
    PixelRect RangeRect(int index) const;
    // Whether range i is drawn in the selected colour.
    bool DrawnAsSelected(int index) const;
    bool DrawingNewRange() const;

    // Editing state, read by the view's painting and by tests.
    std::vector<int> m_selectionFlags;
    PixelRect m_selectionBounds{};
    PixelRect m_dragStartBounds{};
    PixelRect m_recomputedBounds{};
    std::vector<PixelRect> m_selectedRects;
    PixelRect m_newRangeRect{};
    PixelRect m_extractionArea{0, 0, 980, 980};
    int m_editArmed = 0;
    int m_dragChanged = 0;
    int m_hitKind = -1;
    EditPoint m_pressPoint;
    PixelRect m_pressRect{};
    int m_marqueeActive = 0;
    EditPoint m_marqueeStart;
    PixelRect m_marqueeRect{};
    int m_alwaysShowSelection = 0;

protected:
    void Notify(int code, bool posted = false);
    void Repaint();
    EditPoint ImagePixel(int x, int y) const;
    // View-area point of a client point.
    EditPoint ViewPoint(int x, int y) const;
    PixelRect ToView(const PixelRect& image) const;
    int HitTestRange(const PixelRect& rect, int x, int y) const;
    int Tool() const;
    void SetRange(int index, const PixelRect& exclusive);
    void SyncRangeCount();
    void RescaleLayout(const PixelRect& from, const PixelRect& to);
    void MoveSelectedRanges(EditPoint press, EditPoint current);
    std::vector<tagEvalRangeRect>* Ranges() const;
    std::vector<tagSpotAdvanceSettingEval_define>* Settings() const;
    SpotLayoutDef* Layout() const;
    std::vector<tagSpotData_define> SpotsNow() const;
    virtual void ClearHistories();

    ImageViewState& m_view;
    EvaluationCondition* m_condition = nullptr;
    int m_maxRangeCount = 144;
    int m_manualMode = 1;
    UndoHistory<RangeUndoRecord> m_undo;
};

} // namespace zy
