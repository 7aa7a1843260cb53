/*
 * Lets the user set the measuring area on the live image, the focus on a slider and further
 * parameters in an optional panel. LoadFromCondition copies the working condition into model,
 * panel and view; edits update the model and enable Apply; Validate reads the controls and has the
 * model take the area into the condition. Showing the page starts the finder, and hiding it stores
 * the zoom placement, stops the finder and validates. The area lives in the view, and
 * UpdateAreaText passes it on to the model.
 */
#include "app/measure/window/MeasureConditionPage.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/TextResolution.h"
#include "app/core/DpiScale.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/MeasureToolRow.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kGap = 8;

// Limits a coordinate to the 980 pixels 0..979: -5 becomes 0 and 980 becomes 979.
std::int32_t ClampPixel(std::int32_t v) {
    return std::clamp<std::int32_t>(v, 0, 979);
}

} // namespace

MeasureConditionPage::MeasureConditionPage(wxWindow* parent, Context context)
    : LiveImagePage(parent, true, context) {
    Build(context);
}

// The order matters: the model needs the driver of the finder that BuildLiveImage creates, and the
// tool row needs the view for the tab order.
void MeasureConditionPage::Build(const Context& context) {
    const int viewWidth = LiveImageWidth();
    BuildLiveImage(IdView, 0);
    m_model = std::make_unique<ConditionPageModel>(*m_context.helper, m_finder->Driver());

    BuildToolRow({ConditionPageModel::kAreaTool, 529, ConditionPageModel::kGrid, ConditionPageModel::kZoomIn,
                  ConditionPageModel::kZoomOut, ConditionPageModel::kWhole, ConditionPageModel::kPan,
                  ConditionPageModel::kResetArea});

    m_focusGroup = new CZyGroupBox(this, IdFocusGroup, TextOf(res::IDS_PROP_FOCUS));
    m_slider = new CZyYSlider(this, IdSlider, wxDefaultPosition, wxSize(200, 70));
    m_slider->LoadImages(3242);
    // A starting range only; ApplyFocusScale replaces it with the one for the lens.
    m_slider->SetRange(0, 100);
    m_slider->SetSnap(false);
    if (const wxString end = TextOf(res::IDS_FOCUS_LENS2_11); !end.empty())
        m_slider->Model().m_infinityText = end.utf8_string();
    m_slider->SetBackgroundColorRef(*wxWHITE);
    m_slider->SetNotifyWindow(this);
    Bind(EVT_ZY_VALUE_SLIDER_RELEASED, &MeasureConditionPage::OnFocusReleased, this, IdSlider);

    // Without a target there is no panel and m_panel stays null, which is why its later uses test
    // it first.
    if (context.panel.target) {
        // Works on a copy of the panel's context, filled in with this page's helper, driver and
        // callbacks, so that page and panel act on the same condition and finder.
        Measureparam_Detailed_Panel::Context panel = context.panel;
        panel.helper = m_context.helper;
        panel.driver = &m_finder->Driver();
        panel.texts = m_context.texts;
        panel.services.enableApply = m_context.enableApply;
        panel.services.cancelDialog = m_context.cancelDialog;
        m_panel =
            new Measureparam_Detailed_Panel(this, wxPoint(viewWidth + 2 * kGap, 200), 320, std::move(panel));
        // reads the condition's calibration file now: a file that has gone is reported once
        m_panel->BindParameters();
    }

    m_areaLabel = new wxStaticText(this, IdAreaLabel, TextOf(res::IDS_PROP_AREA));
    m_areaText = new wxStaticText(this, IdAreaText, wxString());

    m_view->Bind(ERV_SHAPE_CHANGED, &MeasureConditionPage::OnAreaChanged, this);
    m_view->Bind(IVN_ZOOM_CHANGED, &MeasureConditionPage::OnZoomChanged, this);
}

void MeasureConditionPage::LayoutControls() {
    LayOutContents();
}

// Places everything inside the given area and returns the least size the page needs. Positions are
// worked out relative to the area and its origin is added as each control is placed. The label is
// fixed to the bottom first, because the image fills the height between tool row and label.
wxSize MeasureConditionPage::PlaceControls(const wxRect& area) {
    const wxPoint o = area.GetPosition();
    m_toolRow.Place(o);
    const wxSize label = m_areaLabel->GetBestSize();
    const int labelTop = area.height - kGap - label.y;
    m_areaLabel->SetSize(o.x + kGap, o.y + labelTop, label.x, label.y);
    m_areaText->SetSize(o.x + kGap + label.x + kGap, o.y + labelTop, std::max(m_areaText->GetBestSize().x, 1),
                        label.y);
    // The image takes the room the page has beyond its least size; the column keeps its width.
    const int leastColumn = std::max(200, m_panel ? m_panel->LeastWidth() : 0);
    const int leastView = LiveImageWidth();
    // With an area 1000 wide, a least view of 550 and a least column of 320, the image gets 1000 -
    // 24 - 320 = 656 and the column starts at 672, keeping its 320. In a narrower area both stay
    // at their least widths and run past the edge.
    const int viewWidth = std::max(leastView, area.width - 3 * kGap - leastColumn);
    // At least 10 pixels high, so that a very low area does not give a negative height.
    m_view->SetSize(o.x + kGap, o.y + m_viewTop, viewWidth, std::max(labelTop - m_viewTop, 10));

    const int left = kGap + viewWidth + kGap;
    const int width = std::max(area.width - kGap - left, leastColumn);
    // Falls back to 20 pixels when the group box reports no caption height.
    const int caption =
        m_focusGroup->GetCaptionRect().height > 0 ? m_focusGroup->GetCaptionRect().height : 20;
    // The scale's labels stand 57 pixels above the slider's bottom: a taller font (144 dpi) makes
    // the slider taller, so that their whole line (Japanese and Chinese glyphs fill its top) stays
    // inside it, clear of the group's caption.
    const int sliderHeight = std::max(70, 57 + m_slider->GetTextExtent("0.25").y + 2);
    const int groupHeight = caption + sliderHeight + 18;
    m_focusGroup->SetSize(o.x + left, o.y + m_viewTop, width, groupHeight);
    // The end labels reach the slider's edges; its inset follows the text so that they keep clear of
    // the group's frame (a whole gap of white: "無限遠" fills its box to the edge, unlike "Infinity").
    const int inset = ScaleByDpi(2 * kGap, TextDpi(this));
    m_slider->SetSize(o.x + left + inset, o.y + m_viewTop + caption + kGap, width - 2 * inset, sliderHeight);
    // The slider is a sibling lying inside the group's frame, so the group has to go behind it.
    m_focusGroup->Lower();
    int columnBottom = m_viewTop + groupHeight;
    if (m_panel) {
        const int panelTop = columnBottom + kGap;
        m_panel->Move(o.x + left, o.y + panelTop);
        // The panel is laid out for the width first; its height, read next, depends on that
        // layout.
        m_panel->LayoutControls(width);
        columnBottom = panelTop + m_panel->GetSize().y;
    }
    // the area's label below the column where the column reaches lower than the image's least height
    const int dpi = std::max(96, GetDPI().y);
    const int leastBottom = std::max(columnBottom + dpi / 12, m_viewTop + LeastLiveImageHeight());
    // Mirrors the placement above: in an area of exactly this size the image has its least width
    // and the label's top lies one gap below leastBottom.
    return wxSize(kGap + leastView + kGap + leastColumn + kGap, leastBottom + kGap + label.y + kGap);
}

// Acts only on a real change of visibility, so repeated calls neither reload nor validate again.
bool MeasureConditionPage::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    // nothing to start or store before the page is built
    if (!changed || !m_model) return changed;
    if (show) {
        m_model->OnShown();
        m_finder->Show();
        if (m_panel) m_panel->Show();
    } else {
        // The zoom placement is stored before the finder stops and the controls are validated.
        RememberViewPlacement(m_view->State(), m_context.zoom, *m_context.viewState);
        m_finder->Hide();
        // the result is not used: a page change has validated already
        Validate(false);
    }
    return changed;
}

// The model loads first, because the focus scale set in ApplyViewState reads lens and focus index
// from it. The page counts as loaded only at the very end, once view and panel hold the
// condition's values too.
void MeasureConditionPage::LoadFromCondition(bool noRestart) {
    m_model->LoadFromCondition();
    if (m_panel) m_panel->LoadFromCondition(noRestart);
    const MeasureCondition& measure = *m_context.helper->workingMeasure;
    // Corners may be stored in either order: left 700 and right 200 become 200..700, and a right
    // edge of 1200 becomes 979.
    PixelRect area{ClampPixel(std::min(measure.areaLeft, measure.areaRight)),
                   ClampPixel(std::min(measure.areaTop, measure.areaBottom)),
                   ClampPixel(std::max(measure.areaLeft, measure.areaRight)),
                   ClampPixel(std::max(measure.areaTop, measure.areaBottom))};
    m_view->m_areaRect = area;
    ApplyViewState();
    m_model->SetLoaded();
}

// Brings the view in line with the stored state after its area has been set. It shows the area and
// hides the line.
void MeasureConditionPage::ApplyViewState() {
    MeasureViewState& state = *m_context.viewState;
    m_view->m_grid = state.grid != 0;
    m_view->State().m_overridesDisabled = 0;
    SetTool(state.ToolOnShow(ConditionPageModel::kAreaToolMode));
    RestoreViewPlacement(m_view->State(), m_context.zoom, state);
    ApplyFocusScale();
    UpdateAreaText();
    m_view->m_showArea = 1;
    m_view->m_showLine = 0;
    // SetTool has updated the buttons already, but the zoom restored since then also affects them.
    UpdateToolButtons();
    m_view->Refresh(false);
}

void MeasureConditionPage::ApplyFocusScale() {
    const ConditionPageModel::FocusScale scale = ConditionPageModel::FocusScaleFor(m_model->Lens());
    std::vector<ValueSliderModel::Label> labels;
    for (const auto& tick : scale.ticks)
        labels.push_back({tick.position, tick.value, tick.format});
    m_slider->SetRange(scale.minimum, scale.maximum);
    m_slider->SetLabels(std::move(labels));
    // A fixed scale leaves nothing to choose: the thumb stands at 1, whatever the model's focus
    // index, and the slider is disabled.
    m_slider->SetPos(scale.fixed ? 1 : m_model->FocusIndex());
    m_slider->Enable(!scale.fixed);
    m_slider->Refresh(false);
}

// Also hands the area to the model, so it has to be called after every change of the view's area,
// not just to refresh the text.
void MeasureConditionPage::UpdateAreaText() {
    const PixelRect& area = m_view->m_areaRect;
    m_model->TakeArea(area);
    const std::string text =
        ConditionPageModel::AreaText(area, std::string(TextOf(ConditionPageModel::kWidthText).utf8_str()),
                                     std::string(TextOf(ConditionPageModel::kHeightText).utf8_str()));
    m_areaText->SetLabel(wxString::FromUTF8(text));
    const wxSize size = m_areaText->GetBestSize();
    // Only the width follows the new text; the height stays as the layout set it.
    m_areaText->SetSize(size.x, m_areaText->GetSize().y);
}

wxString MeasureConditionPage::AreaText() const {
    return m_areaText->GetLabel();
}

// Returns 0 when the values were taken and 7 when the panel refuses them; then the area is not
// taken into the condition either. A page that has not been loaded is loaded first, so that its
// initial control values do not overwrite the condition.
int MeasureConditionPage::Validate(bool reloadCalibration) {
    if (!m_model->Loaded()) LoadFromCondition(true);
    if (m_panel && (!m_panel->TransferCount() || m_panel->ReadControls(reloadCalibration) != 0)) return 7;
    m_model->TakeIntoCondition(m_view->m_areaRect);
    return 0;
}

// Hides wxWindow::Refresh and reloads the controls from the condition, which discards edits not
// yet taken over. Code that only wants a repaint has to call wxWindow::Refresh by its full name,
// as the handlers below do.
void MeasureConditionPage::Refresh() {
    LoadFromCondition(false);
    wxWindow::Refresh(false);
}

CZyButton* MeasureConditionPage::ToolButton(int id) const {
    return m_toolRow.Button(id);
}

void MeasureConditionPage::UpdateToolButtons() {
    const int tool = m_view->State().m_toolMode;
    const auto b =
        ConditionPageModel::Buttons(tool, m_view->m_grid, m_view->State().m_zoom, m_view->m_areaRect);
    ShowToolStates(m_toolRow.Buttons().data(), b.areaPressed, b, tool, *m_context.viewState);
    // The lookup is used without a null test, so Build must keep giving the row a nonzero id for
    // this button.
    ToolButton(ConditionPageModel::kResetArea)->Enable(b.resetAreaEnabled);
}

// Grid and reset are actions and leave the current tool alone, hence the early returns; the other
// buttons go on to choose a tool.
void MeasureConditionPage::OnToolButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ConditionPageModel::kGrid) {
        ToggleGrid();
        return;
    }
    if (id == ConditionPageModel::kResetArea) {
        ResetArea();
        return;
    }
    // The view is reset before the tool is chosen, so the button update in SetTool already sees
    // the new zoom.
    if (id == ConditionPageModel::kWhole) ShowWholeImage(m_view);
    SetTool(ConditionPageModel::ToolAfterButton(id, m_view->State().m_toolMode));
    wxWindow::Refresh(false);
}

void MeasureConditionPage::ResetArea() {
    // Has to be asked before the area is overwritten; afterwards the comparison would only see the
    // whole image.
    if (ConditionPageModel::ResetAreaChangesSomething(m_view->m_areaRect)) EnableApply();
    m_view->m_areaRect = ConditionPageModel::kWholeImage;
    UpdateAreaText();
    UpdateToolButtons();
    m_view->Refresh(false);
    wxWindow::Refresh(false);
}

void MeasureConditionPage::OnFocusReleased(wxCommandEvent&) {
    const ValueSliderModel& slider = m_slider->Model();
    // The value read back is limited to the slider's current range before it is stored and passed
    // on.
    const int index = std::clamp(m_slider->ReadBack(), slider.m_min, slider.m_max);
    // The thumb stays where it was let go; only the position is taken.
    m_slider->Model().m_position = index;
    // Apply is enabled only if the model reports that the release matters.
    if (m_model->OnFocusReleased(index)) EnableApply();
}

void MeasureConditionPage::OnAreaChanged(wxCommandEvent&) {
    // The model gets the new area and the reset button its state before Apply is enabled.
    UpdateAreaText();
    UpdateToolButtons();
    EnableApply();
}

// Used by the base class after each zoom change to decide whether the current tool can stay.
int MeasureConditionPage::ToolAfterZoomChange(int tool, float zoom) const {
    return ConditionPageModel::ToolAfterZoomChange(tool, zoom);
}

} // namespace zy
