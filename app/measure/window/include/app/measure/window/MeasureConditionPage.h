#pragma once

#include "app/measure/ConditionPageModel.h"
#include "app/measure/window/LiveImagePage.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "shared/PixelRect.h"

#include <memory>

class wxStaticText;

namespace zy {

class CZyButton;
class CZyGroupBox;
class CZyYSlider;

// Page 1 of the measurement dialog: the measuring area on the live finder image, the lens's focus
// distance, and the room for the detailed parameters below the focus group. Shares the finder
// page's zoom, tool and grid (the context's view state); sends nothing but the rotation on show.
class MeasureConditionPage : public LiveImagePage {
public:
    enum Id { IdView = 353, IdFocusGroup = 360, IdSlider = 326, IdAreaLabel = 358, IdAreaText = 359 };

    struct Context : LiveImagePage::Context {
        // The detailed parameters: helper, driver, texts, Apply and Cancel are filled by the page.
        // Without a calibration target the page has no parameter panel.
        Measureparam_Detailed_Panel::Context panel;
    };

    MeasureConditionPage(wxWindow* parent, Context context);

    // Places the controls after the dialog's own layout; they follow the page's size from then on.
    void LayoutControls();
    bool Show(bool show = true) override;

    // MeasureDialogPage: Refresh is the page coming to the front (reloads every control).
    int Validate(bool reloadCalibration) override;
    void Refresh() override;
    wxWindow* Window() override { return this; }
    void LayoutPage() override { LayoutControls(); }

    CZyYSlider* Slider() const { return m_slider; }
    CZyButton* ToolButton(int id) const;
    ConditionPageModel& Model() { return *m_model; }
    Measureparam_Detailed_Panel* Panel() const { return m_panel; }
    wxString AreaText() const;
    // The area back to the whole image (button 416).
    void ResetArea();

private:
    void Build(const Context& context);
    void LoadFromCondition(bool noRestart);
    void ApplyViewState();
    void ApplyFocusScale();
    void UpdateAreaText();
    void UpdateToolButtons() override;
    void OnToolButton(wxCommandEvent& event) override;
    int ToolAfterZoomChange(int tool, float zoom) const override;
    wxSize PlaceControls(const wxRect& area) override;
    void OnFocusReleased(wxCommandEvent& event);
    void OnAreaChanged(wxCommandEvent& event);

    std::unique_ptr<ConditionPageModel> m_model;
    CZyGroupBox* m_focusGroup = nullptr;
    CZyYSlider* m_slider = nullptr;
    wxStaticText* m_areaLabel = nullptr;
    wxStaticText* m_areaText = nullptr;
    Measureparam_Detailed_Panel* m_panel = nullptr;
};

} // namespace zy
