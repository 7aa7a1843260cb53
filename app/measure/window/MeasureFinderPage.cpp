/*
 * Puts a live image beside a column of controls: four rotation radios, a brightness slider with a
 * read-only sync field, and two tabs. The controls' events go to m_model, which is handed this
 * page as its Page and the finder's driver; tool and shape events come from m_view. Build must run
 * before any layout or show, because it creates the model and widgets the other methods use
 * without testing. The grid, tool and view placement live in the shared viewState: Show takes them
 * from there when the page appears and stores the placement when it goes. Collect writes the line
 * and rectangle back to the page state.
 */
#include "app/measure/window/MeasureFinderPage.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/RangeShapeEditor.h"
#include "app/measure/window/CaptionedButton.h"
#include "app/measure/window/CrossSectionView.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/FineTuningView.h"
#include "app/measure/window/MeasureToolRow.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace zy {

namespace {

// The gap enters both the positions and the least-width sums in PlaceControls, so a change here
// moves the two together.
constexpr int kGap = 8;
constexpr int kBand = 50;
// The tab pages' pictures (a profile, four magnified corners) at 96 dpi with the tab row.
constexpr int kLeastTabsHeight = 240;

// The two symbols at the ends of the brightness slider: a dim and a bright sun.
class SunSymbol : public wxWindow {
public:
    // The drawing uses fixed coordinates in an 18-pixel square. PlaceControls repeats that 18 when
    // it places the symbols and sizes the slider between them, so the three must change together.
    SunSymbol(wxWindow* parent, bool bright) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(18, 18)) {
        SetBackgroundColour(*wxWHITE);
        // bright is captured by value because painting happens long after the constructor's
        // parameter is gone.
        Bind(wxEVT_PAINT, [this, bright](wxPaintEvent&) {
            wxPaintDC dc(this);
            const wxColour ink(102, 102, 102);
            dc.SetPen(wxPen(ink, 1));
            dc.SetBrush(bright ? wxBrush(ink) : *wxWHITE_BRUSH);
            dc.DrawCircle(9, 9, bright ? 4 : 3);
            // The dim sun is only an outlined circle of radius 3; the rays belong to the filled
            // one.
            if (!bright) return;
            // Each row is a ray as x1, y1, x2, y2 around the centre (9, 9). The first runs from y
            // 0 to y 3 and so stops short of the circle, whose top is at 9 - 4 = 5.
            const int rays[8][4] = {{9, 0, 9, 3}, {9, 15, 9, 18},   {0, 9, 3, 9},   {15, 9, 18, 9},
                                    {2, 2, 4, 4}, {14, 14, 16, 16}, {2, 16, 4, 14}, {14, 4, 16, 2}};
            for (const auto& r : rays)
                dc.DrawLine(r[0], r[1], r[2], r[3]);
        });
    }
    // The symbol is only a picture, so keyboard navigation must not stop on it.
    bool AcceptsFocus() const override { return false; }
};

} // namespace

// The base class is built from the whole context before runSyncDialog is moved out of it. Build
// gets the context after the move, so code there has to use m_runSyncDialog rather than
// context.runSyncDialog.
MeasureFinderPage::MeasureFinderPage(wxWindow* parent, Context context)
    : LiveImagePage(parent, false, context), m_pageState(context.pageState),
      m_runSyncDialog(std::move(context.runSyncDialog)) {
    Build(context);
}

std::string MeasureFinderPage::Text(int id) {
    return std::string(TextOf(static_cast<unsigned>(id)).utf8_str());
}

// The order matters: the live image comes first, then the model on top of its driver, then the
// widgets, and last the first values and shapes, which need both the model and the widgets.
void MeasureFinderPage::Build(const Context& context) {
    BuildLiveImage(IdView, kGap);
    // The project's grid setting only seeds the shared state here. Show copies it into the view,
    // and Collect writes the view's setting back.
    m_context.viewState->grid = context.projectGrid;
    m_model = std::make_unique<FinderPageModel>(*m_context.helper, m_finder->Driver(),
                                                static_cast<FinderPageModel::Page&>(*this));

    BuildToolRow({FinderPageModel::kTabTool, res::IDS_TIP_FINDER_SHAPE_TOOL, FinderPageModel::kGrid,
                  FinderPageModel::kZoomIn, FinderPageModel::kZoomOut, FinderPageModel::kWhole,
                  FinderPageModel::kPan});

    m_rotationGroup = new CZyGroupBox(this, 346, TextOf(res::IDS_PROP_OPTION));
    for (int k = 0; k < 4; ++k) {
        // The ids run on from IdRotation0 and the icons from 3250, so the third radio (k = 2) has
        // IdRotation0 + 2 and icon 3252. OnRotation subtracts IdRotation0 to get 2 back, so the
        // ids must stay consecutive.
        m_radios[k] = new CZyRDButton(this, IdRotation0 + k);
        m_radios[k]->LoadImages();
        m_radios[k]->SetIconImage(3250 + static_cast<unsigned>(k));
        m_radios[k]->SetTextGap(5);
        m_radios[k]->Bind(wxEVT_RADIOBUTTON, &MeasureFinderPage::OnRotation, this);
    }
    // The array holds plain pointers to the radios, so the loop above has to have made them first.
    RadioRingNode* ring[4] = {m_radios[0], m_radios[1], m_radios[2], m_radios[3]};
    RadioRingNode::LinkCycle(ring, 4);

    m_brightnessGroup = new CZyGroupBox(this, 350, TextOf(res::IDS_FINDER_BRIGHTNESS));
    m_syncLabel = new wxStaticText(this, 887, TextOf(res::IDS_PROP_SYNC));
    m_syncText = new ZyEditBox(this, IdSyncText);
    m_syncText->SetMode(-1);
    // Nothing is typed here; the text arrives through SetSyncText.
    m_syncText->SetReadOnly(true);
    m_syncText->BuildFilter();
    m_syncButton = new CZyBTButton(this, IdSyncButton, TextOf(res::IDS_FINDER_SYNC_BUTTON), wxDefaultPosition,
                                   wxSize(100, 24));
    m_syncButton->LoadImages(1, 3271, 3272, 3273, 3274);
    m_syncButton->Bind(wxEVT_BUTTON, &MeasureFinderPage::OnSyncButton, this);
    m_slider = new CZyYSlider(this, IdSlider, wxDefaultPosition, wxSize(200, 64));
    m_slider->LoadImages(3242);
    // A starting range only; SetSliderRange can replace it later.
    m_slider->SetRange(1, 18);
    m_slider->SetSnap(true);
    m_slider->SetLabels({{0, -1, "%s"}, {500, -1, "%s"}, {1000, -1, "%s"}});
    m_slider->SetBackgroundColorRef(*wxWHITE);
    // The slider reports to the page window, which is why the release event below is bound on the
    // page and not on the slider.
    m_slider->SetNotifyWindow(this);
    Bind(EVT_ZY_VALUE_SLIDER_RELEASED, &MeasureFinderPage::OnSliderReleased, this);
    m_dimSymbol = new SunSymbol(this, false);
    m_brightSymbol = new SunSymbol(this, true);

    m_tabs = new MyTabCtrl(this, IdTabs, wxDefaultPosition, wxSize(300, 200));
    // The tab pages are children of the control's inner book, not of this page, and use buffers of
    // their own: 2 for the cross section and 3 for the fine tuning.
    m_crossPage = new CrossSectionPage(m_tabs->Book(), m_context.buffers->Buffer(2));
    m_finePage = new FineTuningPage(m_tabs->Book(), m_context.buffers->Buffer(3), m_context.texts);
    m_tabs->AddPage(m_crossPage, TextOf(res::IDS_FINDER_TAB_CROSS_SECTION));
    m_tabs->AddPage(m_finePage, TextOf(res::IDS_FINDER_TAB_FINE_TUNING));
    // The view is given both tab pages directly, so they must exist before this point.
    m_view->m_crossSectionPage = m_crossPage;
    m_view->m_fineTuningPage = m_finePage;
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &MeasureFinderPage::OnTabChanged, this);
    m_status = new wxStaticText(this, IdStatus, wxString());

    // The first shutter selection, with the finder stopped; it starts when the page shows.
    m_model->SelectShutterStopped();
    // Read only after the shutter selection above, so that the slider starts from the helper's
    // position as it stands then.
    m_slider->SetPos(*m_context.helper->shutterPosition);
    // One code goes to both the radios and the helper, so the page and the rotation in use agree
    // from the start.
    const int code = m_model->RotationCode();
    SelectRotationRadio(code);
    m_context.helper->SetRotation(static_cast<std::int16_t>(code));

    // Shapes read from files are clamped before the view uses them.
    auto clampPoint = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 979); };
    // A line from -5 to 1200 becomes 0 to 979. Its ends are clamped but not sorted, so the line
    // keeps its direction.
    PixelRect line = context.line;
    m_view->m_line = {clampPoint(line.left), clampPoint(line.top), clampPoint(line.right),
                      clampPoint(line.bottom)};
    PixelRect fine = context.fineRect;
    // The sides are sorted before they are clamped: left 700 and right 300 become 300 and 700. A
    // rectangle wholly outside the range would collapse to nothing, which the minimum size below
    // makes up for.
    fine = {clampPoint(std::min(fine.left, fine.right)), clampPoint(std::min(fine.top, fine.bottom)),
            clampPoint(std::max(fine.left, fine.right)), clampPoint(std::max(fine.top, fine.bottom))};
    m_view->m_fineRect = RangeShapeEditor::WithMinimumSize(fine);
    m_view->m_band = kBand;
    SetTool(m_model->TabTool());

    // Bound after the view has been set up, so a change event sent during the steps above finds no
    // handler and does not enable Apply.
    m_view->Bind(ERV_SHAPE_CHANGED, &MeasureFinderPage::OnShapeChanged, this);
    m_view->Bind(IVN_ZOOM_CHANGED, &MeasureFinderPage::OnZoomChanged, this);
}

void MeasureFinderPage::LayoutControls() {
    LayOutContents();
    // The layout's own tab change: it opens the tab and does not enable Apply.
    m_tabs->SetSelection(m_model->Tab());
    // The handler is called directly, so the line, overlay and tool are set for the model's tab
    // even if selecting it raised no event.
    wxBookCtrlEvent opened(wxEVT_NOTEBOOK_PAGE_CHANGED, IdTabs, m_model->Tab());
    OnTabChanged(opened);
}

// Places everything relative to the area's corner, which may lie at negative coordinates when the
// page is scrolled. The returned least size comes from least widths and heights, not from the area
// given, so repeated layout passes can settle on one value.
wxSize MeasureFinderPage::PlaceControls(const wxRect& area) {
    const wxPoint o = area.GetPosition();
    m_toolRow.Place(o);
    // The radio's best size counts its caption, not its icon: mark, 5-pixel gap, 24-pixel icon.
    const int radioSide = std::max(m_radios[0]->GetBestSize().y, 24);
    // With a best width of 40 the radio gets 40 + 5 + 24 + 2 = 71 pixels.
    const int radioWidth = m_radios[0]->GetBestSize().x + 5 + 24 + 2;
    const wxSize label = m_syncLabel->GetBestSize();
    const int buttonWidth = CaptionedButtonWidth(m_syncButton, m_syncButton->GetLabel(), 100);
    // The sync box holds its widest text whole: the highest frequency as the dialog returns it
    // ("%.4f"), the word for none, and what it shows now.
    wxTextCtrl* syncText = m_syncText->TextCtrl();
    int syncTextWidth = 0;
    for (const wxString& text :
         {wxString::Format("%.4f", kMaxSyncHertz), TextOf(res::IDS_SYNC_OFF), m_syncText->GetValue()})
        syncTextWidth = std::max(syncTextWidth, syncText->GetTextExtent(text).x);
    // The text width is turned into a text control width, then the edit box's own frame is added
    // as the difference between the outer and inner sizes. A 60-pixel control in a frame 4 pixels
    // wider needs 64.
    const int syncWidth = std::max(40, syncText->GetSizeFromTextSize(syncTextWidth).x +
                                           (m_syncText->GetSize().x - syncText->GetSize().x));
    // the column never narrower than its rows: the four radios, the sync row with its box
    const int leastColumn =
        std::max({200, 4 * radioWidth + 5 * kGap, 4 * kGap + label.x + syncWidth + buttonWidth});

    // The image takes the room the page has beyond its least size; the column keeps its width.
    const int leastView = LiveImageWidth();
    // Three gaps are taken off: left, middle and right. With an area 1200 wide and a column of 324
    // the image gets 1200 - 24 - 324 = 852. On a narrower page it stops at leastView and the
    // column runs past the area's right edge.
    const int viewWidth = std::max(leastView, area.width - 3 * kGap - leastColumn);
    const int statusHeight = m_status->GetBestSize().y;
    m_status->SetSize(o.x + kGap, o.y + area.height - kGap - statusHeight, viewWidth, statusHeight);
    const int viewBottom = area.height - kGap - statusHeight;
    // The floor of 10 keeps the height positive when the page is shorter than the tool row and
    // status line.
    m_view->SetSize(o.x + kGap, o.y + m_viewTop, viewWidth, std::max(viewBottom - m_viewTop, 10));

    const int left = kGap + viewWidth + kGap;
    const int width = std::max(area.width - kGap - left, leastColumn);
    // A box that reports no caption height yet counts as 20, so the controls do not slide up under
    // the caption.
    const int caption =
        m_rotationGroup->GetCaptionRect().height > 0 ? m_rotationGroup->GetCaptionRect().height : 20;
    m_rotationGroup->SetSize(o.x + left, o.y + m_viewTop, width, caption + radioSide + 18);
    // Centres four radios and the three gaps between them. For width 324 and radios of 71 they
    // take 308, which leaves 8 on either side.
    int rx = left + (width - (4 * radioWidth + 3 * kGap)) / 2;
    for (auto* radio : m_radios) {
        radio->SetSize(o.x + rx, o.y + m_viewTop + caption + kGap, radioWidth, radioSide);
        rx += radioWidth + kGap;
    }
    // Repeats the rotation group's height, caption + radioSide + 18, so a change to one sum must
    // be made in the other.
    const int groupTop = m_viewTop + caption + radioSide + 18 + kGap;
    const int rowTop = groupTop + caption + kGap;
    const int editHeight = 24;
    m_syncLabel->SetSize(o.x + left + kGap, o.y + rowTop + (editHeight - label.y) / 2, label.x, label.y);
    PlaceCaptionedButton(m_syncButton, o.x + left + width - kGap - buttonWidth, o.y + rowTop, buttonWidth,
                         editHeight);
    const int editLeft = left + kGap + label.x + kGap;
    // The field fills the space between label and button but never shrinks below syncWidth, so its
    // widest text stays whole.
    m_syncText->SetSize(o.x + editLeft, o.y + rowTop,
                        std::max(width - kGap - buttonWidth - kGap - (editLeft - left), syncWidth),
                        editHeight);
    const int sliderTop = rowTop + editHeight + kGap;
    const int sliderHeight = 64;
    m_dimSymbol->SetPosition(wxPoint(o.x + left + kGap, o.y + sliderTop + (sliderHeight - 18) / 2));
    m_brightSymbol->SetPosition(
        wxPoint(o.x + left + width - kGap - 18, o.y + sliderTop + (sliderHeight - 18) / 2));
    // Four gaps and two 18-pixel symbols come off the width: 324 - 32 - 36 = 256.
    m_slider->SetSize(o.x + left + kGap + 18 + kGap, o.y + sliderTop, width - 4 * kGap - 36, sliderHeight);
    m_brightnessGroup->SetSize(o.x + left, o.y + groupTop, width, sliderTop + sliderHeight + kGap - groupTop);
    // The boxes are siblings of the controls inside them, so they go to the bottom of the stacking
    // order to keep from covering them.
    m_rotationGroup->Lower();
    m_brightnessGroup->Lower();

    // the tabs down to the image's bottom, never lower than their pictures need
    const int tabsTop = sliderTop + sliderHeight + kGap + kGap;
    // A reported dpi below 96 counts as 96, so the pictures' height is not scaled down.
    const int leastTabs = ScaleByDpi(kLeastTabsHeight, std::max(96, GetDPI().y));
    m_tabs->SetSize(o.x + left, o.y + tabsTop, width, std::max(viewBottom - tabsTop, leastTabs));
    // The least height is whichever reaches lower, the tabs or the image at its least height.
    const int leastBottom = std::max(tabsTop + leastTabs, m_viewTop + LeastLiveImageHeight());
    return wxSize(kGap + leastView + kGap + leastColumn + kGap, leastBottom + kGap + statusHeight + kGap);
}

// Starts and stops the live image with the page. It acts only when the visibility really changes,
// so a repeated call neither restarts the finder nor overwrites the remembered placement.
bool MeasureFinderPage::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    if (!changed) return changed;
    MeasureViewState& state = *m_context.viewState;
    ImageViewState& view = m_view->State();
    if (show) {
        // Unless the last shutter selection gave 1, the window appears but the feeds and the
        // finder are not started.
        if (m_model->m_lastShutterResult != 1) return changed;
        m_view->m_grid = state.grid != 0;
        view.m_overridesDisabled = 0;
        SetTool(state.ToolOnShow(m_model->TabTool()));
        RestoreViewPlacement(view, m_context.zoom, state);
        m_model->SetFeeds(true);
        m_view->m_showLine = m_model->Tab() == 0;
        // This flag is static and so shared by all views of the class; the hide branch clears it
        // to keep the overlay off other pages' images.
        ExposureRangeImageView::s_showFineTuningOverlay = m_model->Tab() == 1;
        UpdateToolButtons();
        m_view->Refresh(false);
        m_finder->Show();
    } else {
        // Taken while the view still holds what the user last saw; RestoreViewPlacement puts it
        // back on the next show.
        RememberViewPlacement(view, m_context.zoom, state);
        m_view->m_showLine = 0;
        ExposureRangeImageView::s_showFineTuningOverlay = 0;
        m_model->SetFeeds(false);
        m_finder->Hide();
    }
    return changed;
}

int MeasureFinderPage::Validate(bool) {
    return 0;
}

// Here Refresh means reloading through the model. The repaint needs the wxWindow:: prefix because
// the plain name would find this method again.
void MeasureFinderPage::Refresh() {
    m_model->OnPageShown();
    wxWindow::Refresh(false);
}

// The grid is stored in any case, the shapes only when there is a page state to take them. Words 5
// to 8 hold the line and 10 to 13 the rectangle; word 9 is not touched.
void MeasureFinderPage::Collect() {
    m_context.viewState->grid = m_view->m_grid ? 1 : 0;
    if (!m_pageState) return;
    auto& state = *m_pageState;
    const PixelRect& l = m_view->m_line;
    const PixelRect& f = m_view->m_fineRect;
    state.dialogWord5 = static_cast<std::int16_t>(l.left);
    state.dialogWord6 = static_cast<std::int16_t>(l.top);
    state.dialogWord7 = static_cast<std::int16_t>(l.right);
    state.dialogWord8 = static_cast<std::int16_t>(l.bottom);
    state.dialogWord10 = static_cast<std::int16_t>(f.left);
    state.dialogWord11 = static_cast<std::int16_t>(f.top);
    state.dialogWord12 = static_cast<std::int16_t>(f.right);
    state.dialogWord13 = static_cast<std::int16_t>(f.bottom);
}

PixelRect MeasureFinderPage::Line() const {
    return m_view->m_line;
}

PixelRect MeasureFinderPage::FineRect() const {
    return m_view->m_fineRect;
}

wxString MeasureFinderPage::SyncText() const {
    return m_syncText->GetValue();
}

// Gives -1 when no radio is checked, so callers must not use the result as an index untested.
int MeasureFinderPage::SelectedRotation() const {
    for (int k = 0; k < 4; ++k)
        if (m_radios[k]->GetCheck() == 1) return k;
    return -1;
}

// The buttons are worked out afresh from the view's tool, grid and zoom, so call this after
// changing one of those.
void MeasureFinderPage::UpdateToolButtons() {
    const int tool = m_view->State().m_toolMode;
    const auto b = FinderPageModel::Buttons(tool, m_view->m_grid, m_view->State().m_zoom);
    ShowToolStates(m_toolRow.Buttons().data(), b.tabPressed, b, tool, *m_context.viewState);
}

void MeasureFinderPage::OnToolButton(wxCommandEvent& event) {
    const int id = event.GetId();
    // The grid is a switch, not a tool, so it leaves the current tool as it is.
    if (id == FinderPageModel::kGrid) {
        ToggleGrid();
        return;
    }
    // Showing the whole image is an action, but it still goes on to SetTool, since the model
    // decides which tool follows the button.
    if (id == FinderPageModel::kWhole) ShowWholeImage(m_view);
    SetTool(m_model->ToolAfterButton(id, m_view->State().m_toolMode));
}

void MeasureFinderPage::OnRotation(wxCommandEvent& event) {
    m_model->OnRotation(event.GetId() - IdRotation0);
}

void MeasureFinderPage::OnSyncButton(wxCommandEvent&) {
    if (!m_runSyncDialog) return;
    int flag = 0;
    double hertz = 0;
    const bool ok = m_runSyncDialog(*m_context.helper->workingMeasure, &flag, &hertz);
    // A cancelled dialog is reported too, with ok false; the model decides what to do with the
    // result.
    m_model->OnSyncDialogEnded(ok, flag, hertz);
}

void MeasureFinderPage::OnSliderReleased(wxCommandEvent&) {
    // Only the release is handled, so the model is told once per drag and not for the positions in
    // between.
    m_model->OnBrightnessReleased(m_slider->ReadBack());
}

void MeasureFinderPage::OnShapeChanged(wxCommandEvent&) {
    EnableApply();
}

int MeasureFinderPage::ToolAfterZoomChange(int tool, float zoom) const {
    return m_model->ToolAfterZoomChange(tool, zoom);
}

// Serves both the user's click and LayoutControls. The model returns line, overlay and tool
// together, so the three change as one before the repaint.
void MeasureFinderPage::OnTabChanged(wxBookCtrlEvent& event) {
    const int tab = event.GetSelection();
    const auto state = m_model->OnTabChanged(tab, m_view->State().m_toolMode);
    m_view->m_showLine = state.showLine;
    ExposureRangeImageView::s_showFineTuningOverlay = state.fineTuningOverlay;
    PlaceTabPage();
    SetTool(state.tool);
    m_view->Refresh(false);
}

void MeasureFinderPage::PlaceTabPage() {
    wxWindow* page = m_tabs->GetPage(m_tabs->GetSelection());
    if (page) page->Show();
}

void MeasureFinderPage::SetSliderRange(int minimum, int maximum) {
    m_slider->SetRange(minimum, maximum);
    m_slider->SetSnap(true);
}

void MeasureFinderPage::SetSliderPosition(int position) {
    m_slider->SetPos(position);
}

// Sets or clears each radio itself, so exactly one is checked for codes 0 to 3 and none for a code
// outside them.
void MeasureFinderPage::SelectRotationRadio(int code) {
    for (int k = 0; k < 4; ++k)
        m_radios[k]->SetCheck(k == code ? 1 : 0);
}

void MeasureFinderPage::SetSyncText(const std::string& text) {
    m_syncText->SetValue(wxString::FromUTF8(text));
}

void MeasureFinderPage::EnableApply() {
    LiveImagePage::EnableApply();
}

void MeasureFinderPage::CancelDialog() {
    // The callback is optional; without it the request is dropped.
    if (m_context.cancelDialog) m_context.cancelDialog();
}

void MeasureFinderPage::ShowError(int code) {
    if (m_context.showError) m_context.showError(code);
}

} // namespace zy
