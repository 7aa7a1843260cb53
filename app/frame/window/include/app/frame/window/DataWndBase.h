#pragma once

#include "app/frame/DataPaneOperations.h"

#include <wx/panel.h>

#include <cstdint>

namespace zy {

class DataCatalog;
class FrameMediator;
struct CurrentData;

// Common base of the three docking data panes. It knows which pane it is and tells the main frame
// when the user (not the frame's own resizing) changed its docked size or place.
class DataWndBase : public wxPanel, public DataPaneOperations {
public:
    enum Kind { DataList = 0, DataPreview = 1, DataProperty = 2 };

    // paneId: the pane's identifier in the saved layout (its view command's id).
    DataWndBase(wxWindow* parent, int kind, int paneId);

    int PaneKind() const { return m_kind; }
    int PaneId() const { return m_paneId; }
    bool LayoutChanged() const { return m_layoutChanged; }
    void ClearLayoutChanged() { m_layoutChanged = false; }
    void SetFrameResizing(bool resizing) { m_frameResizing = resizing; }
    void MarkLayoutChanged() { m_layoutChanged = true; }
    void SetFrameMediator(FrameMediator* frame) { m_frame = frame; }

    // What the frame's mediator asks of a pane; each pane kind overrides what it shows. A pane that
    // does not show the current data (the list shows the folder; only the preview draws overlays or
    // the picture) has nothing to do for the rest, so the defaults do nothing on purpose.
    void ShowCurrentData(CurrentData* /*data*/) override {}
    void ClearCurrentData() override {}
    void InvalidateDisplay() override {}
    void SetOverlaySwitches(std::int16_t* /*ranges*/, std::int16_t* /*spots*/) override {}

protected:
    FrameMediator* m_frame = nullptr;

private:
    void OnSize(wxSizeEvent& event);

    int m_kind;
    int m_paneId;
    bool m_layoutChanged = true;
    bool m_frameResizing = false;
};

} // namespace zy
