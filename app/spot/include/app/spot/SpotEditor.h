#pragma once

#include "app/spot/EvaluationRangeEditor.h"
#include "app/spot/SpotEditRules.h"
#include "shared/tagSpotData_define.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zy {

// One step of spot editing, as it was before the step.
struct SpotUndoRecord {
    enum Kind { Added = 0, Deleted = 1, Changed = 2 };
    int kind = Added;
    int index = -1;
    int groupStart = 0;
    PixelRect rangeRect{}; // the first range (exclusive) when the record was made
    bool hasSpot = false;
    tagSpotData_define spot;
    // Deleted: the spot's settings record of every range, in range order.
    std::vector<tagSpotAdvanceSettingSpot_define> spotSettings;
    bool hasSettings = false;
};

// The editing rules of the spot view without a window: the spots of the layout over every range,
// edited in the first; selection, move and resize (tool 9), the range pick (tool 10), the creation
// tools (6 circle, 7 rectangle, 8 polygon), deletion and the spot undo history. Explicit spots are
// relative to the first range's top-left corner.
class SpotEditor : public EvaluationRangeEditor {
public:
    explicit SpotEditor(ImageViewState& view);

    // A message box by string id: 159 crossing edges, 160 a vertex outside the first range, 161 too
    // many spots (with the maximum).
    std::function<void(int stringId, int maximum)> onError;

    void SetCondition(EvaluationCondition* condition) override;
    // Called by the view when the tool changes (leaving the polygon tool ends a polygon).
    void ToolChanged(int oldTool, int newTool);

    void SelectSpot(int index);
    void DeselectSpot(int index);
    int SpotCount() const; // rows x columns for a grid, else the explicit spots
    int GetMaxSpotCount() const;
    void DeleteSelectedSpots();
    void UndoSpotEdit();
    void RecordSpotsBeforeReplace();
    void RecordSpotAdditions(int n);
    void SelectPastedSpots(int n);
    void PushSpotUndoRecord(const tagSpotData_define* spot, int index, int kind, int groupStart,
                            const std::vector<tagSpotAdvanceSettingSpot_define>* settings);
    const UndoHistory<SpotUndoRecord>& SpotHistory() const { return m_spotUndo; }

    void ButtonDown(int x, int y, bool shift) override;
    void MouseMove(int x, int y) override;
    void ButtonUp(int x, int y, bool wasDown) override;
    void DoubleClick(int x, int y);
    void RightButtonUp();
    void ArrowKey(int dx, int dy) override;
    void CancelMarquee() override;
    bool IsMarqueeActive() const override { return m_spotMarqueeActive != 0; }
    int CursorId(int x, int y) override;
    void CancelPolygon();

    // The pointer message's word: the image pixel with negatives as 0, x low and y high.
    static long PointerParam(EditPoint pixel);
    EditPoint PointerPixel(int x, int y) const { return ImagePixel(x, y); }

    // The first range as an exclusive rectangle; empty without ranges.
    PixelRect FirstRange() const;
    bool IsExplicit() const;
    bool IsSpotSelected(int index) const;

    int m_pickedRange = -1;
    int m_showCircleCross = 0;
    PixelRect m_firstRangeRect{};
    EditPoint m_createStart;
    PixelRect m_newSpotRect{};
    int m_creating = 0;
    PixelRect m_selectionUnion{};
    int m_polygonActive = 0;
    std::vector<EditPoint> m_polygonVertices; // image pixels
    EditPoint m_polygonPointer;
    int m_dragSpot = -1;
    int m_spotHitKind = -1;
    bool m_polygonHit = false;
    EditPoint m_spotPressPoint;
    int m_spotMarqueeActive = 0;
    PixelRect m_spotMarqueeRect{};
    std::vector<int> m_selectedSpots;
    int m_spotsModified = 0;
    int m_createAtCentre = 0;
    float m_newCircleDiameter = 50.0f;
    float m_newRectWidth = 50.0f;
    float m_newRectHeight = 50.0f;

protected:
    void ClearHistories() override;

private:
    std::vector<tagSpotData_define>* Spots() const;
    void SyncSpotCount();
    // Hit of spot i (image pixels of the first range's layout) under a client point.
    int HitTestSpot(int index, int x, int y, bool* polygon) const;
    PixelRect SpotImageBounds(int index) const; // inclusive, image pixels
    void PressSpot(int x, int y, bool shift);
    void MoveOrResizeSpots(EditPoint pixel);
    void ReleaseSpots();
    void CreateFromBand(bool circle);
    void AddPolygonVertex(EditPoint pixel);
    bool SettingsParallel() const;

    std::vector<tagSpotData_define> m_spotOriginals;
    UndoHistory<SpotUndoRecord> m_spotUndo;
};

} // namespace zy
