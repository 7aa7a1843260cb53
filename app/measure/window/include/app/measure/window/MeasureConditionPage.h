#pragma once

#include "app/measure/ConditionPageModel.h"
#include "app/measure/window/LiveImageToolRow.h"
#include "app/measure/window/MeasureDialogPage.h"
#include "app/measure/window/MeasurePageFrame.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "shared/PixelRect.h"

#include <functional>
#include <memory>

class wxStaticText;

namespace zy {

namespace views {
class DrawingLibrary;
}

class CZyButton;
class CZyGroupBox;
class CZyYSlider;
class ExposureRangeImageView;
class FinderBuffers;
class FinderView;
class TextSource;
struct MeasureViewState;
struct MeasurementParameterHelper;
struct ZoomPlacement;

// Page 1 of the measurement dialog: the measuring area on the live finder image, the lens's focus
// distance, and the room for the detailed parameters below the focus group. Shares the finder
// page's zoom, tool and grid (the context's view state); sends nothing but the rotation on show.
class MeasureConditionPage : public MeasurePageFrame, public MeasureDialogPage {
public:
    enum Id { IdView = 353, IdFocusGroup = 360, IdSlider = 326, IdAreaLabel = 358, IdAreaText = 359 };

    struct Context {
        MeasurementParameterHelper* helper = nullptr;
        FinderBuffers* buffers = nullptr;
        const TextSource* texts = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        std::function<void(int code)> showError;
        std::function<void()> cancelDialog;
        std::function<void()> enableApply;
        std::function<void(int ms)> sleep;
        // The detailed parameters: helper, driver, texts, Apply and Cancel are filled by the page.
        // Without a calibration target the page has no parameter panel.
        Measureparam_Detailed_Panel::Context panel;
        // The four zoom-placement values the dialog's pages share (may be null).
        ZoomPlacement* zoom = nullptr;
        // The grid, zoom, displayed rectangle and tool the pages keep from one dialog to the next
        // (required).
        MeasureViewState* viewState = nullptr;
    };

    MeasureConditionPage(wxWindow* parent, Context context);
    ~MeasureConditionPage() override;

    void LayoutControls();
    bool Show(bool show = true) override;

    // MeasureDialogPage: Refresh is the page coming to the front (reloads every control).
    int Validate(bool reloadCalibration) override;
    void Refresh() override;
    wxWindow* Window() override { return this; }
    void LayoutPage() override { LayoutControls(); }
    void HandleKey(wxKeyEvent& event) override;

    ExposureRangeImageView* View() const { return m_view; }
    FinderView* Finder() const { return m_finder; }
    CZyYSlider* Slider() const { return m_slider; }
    CZyButton* ToolButton(int id) const;
    ConditionPageModel& Model() { return *m_model; }
    Measureparam_Detailed_Panel* Panel() const { return m_panel; }
    wxString AreaText() const;
    // The area back to the whole image (button 416).
    void ResetArea();

private:
    void Build();
    void LoadFromCondition(bool noRestart);
    void ApplyViewState();
    void ApplyFocusScale();
    void UpdateAreaText();
    void SetTool(int tool);
    void UpdateToolButtons();
    void OnToolButton(wxCommandEvent& event);
    void OnFocusReleased(wxCommandEvent& event);
    void OnAreaChanged(wxCommandEvent& event);
    void OnZoomChanged(wxCommandEvent& event);
    void EnableApply();
    wxString TextOf(unsigned id) const;

    Context m_context;
    std::unique_ptr<ConditionPageModel> m_model;
    ExposureRangeImageView* m_view = nullptr;
    FinderView* m_finder = nullptr;
    LiveImageToolRow m_toolRow;
    int m_viewTop = 48; // below the tool row, which grows with the text resolution
    CZyGroupBox* m_focusGroup = nullptr;
    CZyYSlider* m_slider = nullptr;
    wxStaticText* m_areaLabel = nullptr;
    wxStaticText* m_areaText = nullptr;
    Measureparam_Detailed_Panel* m_panel = nullptr;
};

} // namespace zy
