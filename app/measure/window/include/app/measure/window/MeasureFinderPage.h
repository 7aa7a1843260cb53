#pragma once

#include "app/core/DisplayMarks.h"
#include "app/measure/FinderPageModel.h"
#include "app/measure/window/LiveImagePage.h"
#include "shared/PixelRect.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

#include <functional>
#include <memory>

class wxStaticText;

namespace zy {

class CZyBTButton;
class CZyGroupBox;
class CZyRDButton;
class CZyYSlider;
class CrossSectionPage;
class FineTuningPage;
class MyTabCtrl;
class ZyEditBox;
struct MeasureCondition;

// Page 0 of the measurement dialog: the live finder image with the cross-section line or the
// fine-tuning rectangle, the rotation, the finder's brightness (shutter position) and the
// synchronisation, and below them the cross-section and fine-tuning tabs. Every choice that changes
// the instrument's condition is sent at once by the restart rule (FinderPageModel).
class MeasureFinderPage : public LiveImagePage, private FinderPageModel::Page {
public:
    enum Id {
        IdView = 353,
        IdTabs = 357,
        IdSlider = 352,
        IdSyncText = 888,
        IdSyncButton = 889,
        IdRotation0 = 452,
        IdStatus = 358
    };

    struct Context : LiveImagePage::Context {
        // From the project's settings: the grid flag and the page state's line and rectangle.
        int projectGrid = 0;
        PixelRect line{100, 490, 879, 490};
        PixelRect fineRect{100, 100, 879, 879};
        // Runs the synchronisation dialog on the record; true for OK.
        std::function<bool(MeasureCondition& condition, int* syncFlag, double* hertz)> runSyncDialog;
        // Where Collect writes the line and the rectangle (the dialog's working page state); may be null.
        DisplayMarks::MeasurementPageState* pageState = nullptr;
    };

    MeasureFinderPage(wxWindow* parent, Context context);

    // Places the controls after the dialog's own layout; they follow the page's size from then on.
    void LayoutControls();
    bool Show(bool show = true) override;

    // MeasureDialogPage: Refresh is the page coming to the front.
    int Validate(bool flag) override;
    void Refresh() override;
    void Collect() override;
    wxWindow* Window() override { return this; }
    void LayoutPage() override { LayoutControls(); }

    FinderPageModel& Model() { return *m_model; }
    CZyYSlider* Slider() const { return m_slider; }
    MyTabCtrl* Tabs() const { return m_tabs; }
    CrossSectionPage* CrossPage() const { return m_crossPage; }
    FineTuningPage* FinePage() const { return m_finePage; }
    wxString SyncText() const;
    int SelectedRotation() const;
    PixelRect Line() const;
    PixelRect FineRect() const;

private:
    void Build(const Context& context);
    void UpdateToolButtons() override;
    void OnToolButton(wxCommandEvent& event) override;
    int ToolAfterZoomChange(int tool, float zoom) const override;
    void OnRotation(wxCommandEvent& event);
    void OnSyncButton(wxCommandEvent& event);
    void OnSliderReleased(wxCommandEvent& event);
    void OnShapeChanged(wxCommandEvent& event);
    void OnTabChanged(wxBookCtrlEvent& event);
    void PlaceTabPage();
    wxSize PlaceControls(const wxRect& area) override;

    // FinderPageModel::Page
    void SetSliderRange(int minimum, int maximum) override;
    void SetSliderPosition(int position) override;
    void SelectRotationRadio(int code) override;
    void SetSyncText(const std::string& text) override;
    void EnableApply() override;
    void CancelDialog() override;
    void ShowError(int code) override;
    std::string Text(int id) override;

    DisplayMarks::MeasurementPageState* m_pageState = nullptr;
    std::function<bool(MeasureCondition& condition, int* syncFlag, double* hertz)> m_runSyncDialog;
    std::unique_ptr<FinderPageModel> m_model;
    CZyGroupBox* m_rotationGroup = nullptr;
    CZyRDButton* m_radios[4] = {};
    CZyGroupBox* m_brightnessGroup = nullptr;
    wxStaticText* m_syncLabel = nullptr;
    ZyEditBox* m_syncText = nullptr;
    CZyBTButton* m_syncButton = nullptr;
    CZyYSlider* m_slider = nullptr;
    wxWindow* m_dimSymbol = nullptr;
    wxWindow* m_brightSymbol = nullptr;
    MyTabCtrl* m_tabs = nullptr;
    CrossSectionPage* m_crossPage = nullptr;
    FineTuningPage* m_finePage = nullptr;
    wxStaticText* m_status = nullptr;
};

} // namespace zy
