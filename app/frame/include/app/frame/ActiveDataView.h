#pragma once

namespace zy {

// What the main frame's mediator slots ask of the active data view.
class ActiveDataView {
public:
    virtual ~ActiveDataView() = default;
    // 0 or the load's code (4 no data, 7 refused sizes).
    virtual int LoadCurrentData(int rebuildColumns, int keepSpotResults) = 0;
    // The observation operations; a call runs at once, a post is queued behind the caller.
    virtual void OnObservationCommand(int operation, long value) = 0;
    // The panel's data-opened flag: the frame sets it when it gave the view data.
    virtual bool PanelHasData() const = 0;
    virtual void SetPanelDataOpened(bool opened) = 0;
    // When the toolbar's evaluation-condition flag differs from flag: store it and refresh the
    // toolbar's enabling with enable.
    virtual void RefreshToolbar(bool enable, int evaluationConditionFlag) = 0;
    // Applies the view mode the project held when the view was opened.
    virtual int ApplyStoredViewMode() = 0;
    virtual void ScrollToSharedRect() = 0;
    // Gives the keyboard to the view's first control (its last with last); false when none takes it.
    virtual bool TakeKeyboard(bool /*last*/) { return false; }
    // The width the view needs to show its controls whole; 0 when it asks for none.
    virtual int NeededWidth() const { return 0; }
};

} // namespace zy
