#pragma once

#include "app/frame/ActiveDataView.h"
#include "app/views/DataViewOperations.h"
#include "app/views/ViewDisplaySettings.h"

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <memory>

class wxWindow;

namespace zy {

class CObservationTabToolbarDlg;
class CImgViewDlg;
class DataViewHost;
struct DataWindowServices;

// The data view of a project document, in its child frame: the observation tab toolbar over the
// observation panel. It loads the project's current data into the colour image and the panel and
// runs the observation operations that the toolbar, the panel and the frame send it.
class CZy2DwView : public wxView, public ActiveDataView {
public:
    // The host gives the project, the data windows' services and the messages; without one (or
    // without its data services) the view stays empty.
    explicit CZy2DwView(DataViewHost* host) : m_host(host) {}
    ~CZy2DwView() override;

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    // ActiveDataView.
    int LoadCurrentData(int rebuildColumns, int keepSpotResults) override;
    void OnObservationCommand(int operation, long value) override;
    bool PanelHasData() const override;
    void SetPanelDataOpened(bool opened) override;
    void RefreshToolbar(bool enable, int evaluationConditionFlag) override;
    int ApplyStoredViewMode() override;
    void ScrollToSharedRect() override;
    bool TakeKeyboard(bool last) override;
    int NeededWidth() const override { return NeededSize().x; }

    // The project's display settings and marks, taken again: the document was made (and this view
    // with it) before the project file was read. Called when the document is linked to the project.
    void TakeProjectDisplaySettings();
    // Queues an operation behind the caller; dropped once the view's window is gone.
    void PostObservationCommand(int operation, long value);
    // The strip and the panel laid out in a view of cx x cy, scrolling where that is below NeededSize.
    int LayoutChildren(int cx, int cy);
    // What the strip and the panel need to show every control whole.
    wxSize NeededSize() const;
    ViewDisplaySettings& DisplaySettings() { return m_settings; }
    CObservationTabToolbarDlg* Toolbar() const { return m_toolbar; }
    CImgViewDlg* Panel() const { return m_panel; }
    wxScrolled<wxPanel>* Canvas() const { return m_canvas; }

private:
    int StoreSettings();
    void LoadProjectDisplaySettings();
    void ShowError(int code);
    DataFile* CurrentDataFile() const;

    DataViewHost* m_host = nullptr;
    CImgViewDlg* m_panel = nullptr;
    ViewDisplaySettings m_settings;
    int m_storedViewMode = 0;
    CObservationTabToolbarDlg* m_toolbar = nullptr;
    DisplayProjectLink m_projectLink;
    std::unique_ptr<DataViewOperations> m_operations;
    DataWindowServices* m_services = nullptr;
    int m_evaluationConditionFlag = 1;
    wxScrolled<wxPanel>* m_canvas = nullptr;
    wxSize m_laidOutNeed;
    wxDECLARE_CLASS(CZy2DwView);
};

} // namespace zy
