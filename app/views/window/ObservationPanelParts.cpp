/*
 * Builds the panel's child windows and then places, shows, hides and disables them. The window
 * pointers and the geometry are members of the panel; this class holds only a reference to it.
 * Create has to run first, because the other methods use the windows without making them. Layout
 * calls go in two steps: ObservationPanelLayout works on the shared geometry, then Place or a
 * single SetSize carries the result to the windows. Visibility is split: LayoutCrossSections
 * handles the two cross sections, Show the other data-dependent windows. EnableDuringDrag and
 * DragSplitterTo serve the splitter drag.
 */
#include "app/views/window/ObservationPanelParts.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/PanelPartsVisibility.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CStaticColorVerticalBar.h"
#include "app/views/window/CStatisticsWnd.h"
#include "app/views/window/ColorPaletteWindow.h"
#include "app/views/window/ObservationPanelPainter.h"
#include "app/views/window/ObservationPictureHost.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace zy {

// Clamps negative sizes to 0, so an r.Width() of -10 gives a width of 0. Without this a width of
// -1 could reach wxWidgets, which reads -1 as "use the default". The position is passed on
// unclamped.
wxRect ObservationPanelParts::ToWx(const LayoutRect& r) {
    return wxRect(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

// The order matters: the limit boxes and edits exist before the slider that is linked to them, and
// the statistics window before the list that is its child. The plain new needs no delete here,
// since wxWidgets destroys child windows with their parent. The handlers capture this object and
// reach the panel through it, so it must live as long as the windows can call them.
void ObservationPanelParts::Create() {
    // A reference, not a copy: whatever FitLimitEdits changes below is seen by the parts created
    // after it. The two edits are created before that call and take a changed rectangle only at
    // the next Place.
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    m_panel.m_picture =
        new zy::PseudoColorView(&m_panel, CImgViewDlg::kPictureId, m_panel.m_services.drawing);
    m_panel.m_picture->SetBackgroundColour(*wxBLACK);
    // The picture gets a bare pointer while the panel's smart pointer keeps ownership. The host
    // must therefore exist before Create runs and outlast its use by the picture and the graphs.
    m_panel.m_picture->SetHost(m_panel.m_pictureHost.get());
    m_panel.m_picture->SetDisplaySettings(m_panel.m_settings, &m_panel.m_displayRef);
    m_panel.m_picture->SetColorImage(m_panel.m_services.image);

    // Neither Place nor Show touches the palette, so this position and size, and the hidden state,
    // hold until code outside this class changes them.
    m_panel.m_palette =
        new ColorPaletteWindow(&m_panel, CImgViewDlg::kPaletteId, wxPoint(0, 0), wxSize(64, 64));
    m_panel.m_palette->Hide();
    m_panel.m_colorBar =
        new CStaticColorVerticalBar(&m_panel, CImgViewDlg::kColorBarId, wxDefaultPosition, wxDefaultSize);

    m_panel.m_upperBox = new CZyCKBox(&m_panel, CImgViewDlg::kUpperBoxId, wxString(),
                                      ToWx(g.upperBox).GetPosition(), ToWx(g.upperBox).GetSize());
    m_panel.m_lowerBox = new CZyCKBox(&m_panel, CImgViewDlg::kLowerBoxId, wxString(),
                                      ToWx(g.lowerBox).GetPosition(), ToWx(g.lowerBox).GetSize());
    for (CZyCKBox* box : {m_panel.m_upperBox, m_panel.m_lowerBox}) {
        box->LoadImages();
        box->SetBackgroundColour(ObservationPanelPainter::kPanel);
    }
    // Any nonzero setting counts as automatic: 0 leaves the box unchecked, while 2 checks it just
    // as 1 does.
    m_panel.m_upperBox->SetCheck(m_panel.m_settings->upperLimitAutomatic != 0 ? 1 : 0);
    m_panel.m_lowerBox->SetCheck(m_panel.m_settings->lowerLimitAutomatic != 0 ? 1 : 0);
    // The flag tells the panel which limit is meant, true for the upper and false for the lower,
    // here as in the CommitLimitEdit calls below.
    m_panel.m_upperBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_panel.OnBoxClicked(true); });
    m_panel.m_lowerBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_panel.OnBoxClicked(false); });

    m_panel.m_upperEdit = new ZyEditBox(&m_panel, CImgViewDlg::kUpperEditId, ToWx(g.upperEdit).GetPosition(),
                                        ToWx(g.upperEdit).GetSize());
    m_panel.m_lowerEdit = new ZyEditBox(&m_panel, CImgViewDlg::kLowerEditId, ToWx(g.lowerEdit).GetPosition(),
                                        ToWx(g.lowerEdit).GetSize());
    for (ZyEditBox* edit : {m_panel.m_upperEdit, m_panel.m_lowerEdit}) {
        edit->SetMode(1); // a signed decimal number: the filter refuses anything else
        // the panel writes and reads its limits with a point, whatever the user's locale
        edit->SetSeparator(L'.');
        edit->SetSignAllowed(true);
        edit->SetDecimalAllowed(true);
        edit->SetDecimals(-1);
        // Comes after the mode, separator, sign and decimals are set, so that the filter can take
        // them into account. A further setting of that kind belongs above this call.
        edit->BuildFilter();
        edit->SetRightAligned(true);
    }
    // Wide enough for a limit of six whole digits and two decimals at the text's resolution: the
    // brightest data's limits are shown whole, never cut into another number.
    ObservationPanelLayout::FitLimitEdits(m_panel.m_geometry, m_panel.m_upperEdit->WidthFor("-000000.00"),
                                          std::max(m_panel.m_services.dpi, 96));
    // A limit is taken the moment the keyboard leaves its box, before the click that took the
    // keyboard acts (a tab switch, the picture's scale rewriting the boxes) and before a save.
    FocusCommit::Attach(m_panel.m_upperEdit->TextCtrl(),
                        [this](FocusCommit::Cause cause) { m_panel.CommitLimitEdit(true, cause); });
    FocusCommit::Attach(m_panel.m_lowerEdit->TextCtrl(),
                        [this](FocusCommit::Cause cause) { m_panel.CommitLimitEdit(false, cause); });

    m_panel.m_slider = new CZyXSlider(&m_panel, CImgViewDlg::kSliderId, ToWx(g.slider).GetPosition(),
                                      ToWx(g.slider).GetSize());
    m_panel.m_slider->LoadImages(3245);
    m_panel.m_slider->SetBackgroundColour(ObservationPanelPainter::kPanel);
    // This call and the next take the lower control first, the reverse of the order of creation.
    // Both arguments have the same type, so a swapped pair would still compile.
    m_panel.m_slider->SetBuddies(m_panel.m_lowerEdit, m_panel.m_upperEdit);
    m_panel.m_slider->SetCheckBoxes(m_panel.m_lowerBox, m_panel.m_upperBox);
    m_panel.m_slider->SetNotifyWindow(&m_panel);
    // Bound on the panel and not on the slider, because the panel is the window the slider was
    // just told to notify.
    m_panel.Bind(EVT_ZY_SLIDER_DRAG_END, [this](wxCommandEvent&) { m_panel.OnSliderDragEnd(); });

    // The toolkit takes no window id as large as the statistics window's own (123456789).
    m_panel.m_statistics = new CStatisticsWnd(&m_panel, wxWindow::NewControlId(), ToWx(g.statistics),
                                              m_panel.Text(res::IDS_STATISTICS_HEADING));
    m_panel.m_statistics->SetDpi(m_panel.m_services.dpi);
    // A child of the statistics window, not of the panel: its coordinates are relative to that
    // window, and hiding or disabling the parent affects it too.
    m_panel.m_regionList = new MyFreezableListCtrl(m_panel.m_statistics, CImgViewDlg::kRegionListId);
    // results, not inputs: no cell of either list opens an editor
    m_panel.m_regionList->Clicks().LockAllColumns();
    const int dpi = m_panel.m_services.dpi;
    // A heading is never cut: a column is at least as wide as its caption (with the header's margins).
    wxClientDC captionDc(m_panel.m_regionList);
    // The captions must be measured in the font the headings are drawn with; another font in the
    // device context would give widths that do not fit them.
    captionDc.SetFont(m_panel.m_regionList->GetLabelFont());
    // The count must not exceed the entries of kRegionCaptions, which is indexed by the column
    // number.
    for (int c = 0; c < 7; ++c) {
        const wxString caption = wxString::FromUTF8(m_panel.Text(ObservationListTexts::kRegionCaptions[c]));
        // The larger of a minimum and the caption plus margin wins. With scaling that leaves sizes
        // unchanged, a caption 80 pixels wide in a later column gives max(65, 92) = 92, and one of
        // 50 gives max(65, 62) = 65. The first column's minimum is 40.
        const int width = std::max(ScaleByDpi(c == 0 ? 40 : 65, dpi),
                                   captionDc.GetTextExtent(caption).x + ScaleByDpi(12, dpi));
        m_panel.m_regionList->InsertColumn(c, caption, width, c == 0 ? wxALIGN_CENTER : wxALIGN_RIGHT);
    }
    m_panel.m_regionList->Bind(EVT_LIST_CLICK_ITEM, [this](wxCommandEvent&) { m_panel.OnRegionClicked(); });

    m_panel.m_spotTabs = new CZyDynamicTab;
    m_panel.m_spotTabs->Create(ToWx(g.spotTabs), ScaleByDpi(40, dpi), &m_panel, CImgViewDlg::kSpotTabsId,
                               false);
    m_panel.m_spotTabs->Bind(EVT_ZY_TAB_SELECTED, [this](wxCommandEvent&) { m_panel.OnTabSelected(); });
    m_panel.m_resultList = new MyFreezableListCtrl(&m_panel, CImgViewDlg::kResultListId);
    m_panel.m_resultList->Clicks().LockAllColumns();
    m_panel.m_resultList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // the program's copy only: the grid's own would replace it (LF line ends) or refuse several
        // selected rows with a box of its own
        if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'C') {
            m_panel.CopyResultRows();
            return;
        }
        // Every other key goes on to the list's own handling. That includes Ctrl+Shift+C, since
        // the modifiers must equal Ctrl alone for the copy above.
        event.Skip();
    });

    // One recipe for both cross sections, so that their settings, source, drawing library and
    // error path cannot drift apart. Error codes they report end in the panel's ShowCode.
    const auto section = [this](int id) {
        auto* window = new CCrossSectionWnd(&m_panel, id);
        window->SetDisplaySettings(m_panel.m_settings);
        window->SetSource(m_panel.m_pictureHost.get());
        window->SetDrawingLibrary(m_panel.m_services.drawing);
        window->SetErrorReporter([this](int code) { m_panel.ShowCode(code); });
        return window;
    };
    m_panel.m_verticalSection = section(CImgViewDlg::kVerticalSectionId);
    m_panel.m_horizontalSection = section(CImgViewDlg::kHorizontalSectionId);
    m_panel.m_diagram = new CChromaticityDiagramWnd(&m_panel, CImgViewDlg::kDiagramId);
    m_panel.m_diagram->SetDisplaySettings(m_panel.m_settings);
    m_panel.m_diagram->SetHost(m_panel.m_pictureHost.get());
    m_panel.m_diagram->SetDrawingLibrary(m_panel.m_services.drawing);
    // The graphs start hidden and disabled. LayoutCrossSections shows and enables the two sections
    // in view mode 1; the diagram's visibility is decided in Show.
    for (wxWindow* graph : std::initializer_list<wxWindow*>{m_panel.m_verticalSection,
                                                            m_panel.m_horizontalSection, m_panel.m_diagram}) {
        graph->Hide();
        graph->Disable();
    }

    // A tone count of 0 or below falls back to 256 buttons' worth of tones, while 16 stays 16.
    // This call and the next come last, when all the windows made above are there for the panel to
    // use.
    m_panel.CreatePaletteButtons(m_panel.m_settings->tones > 0 ? m_panel.m_settings->tones : 256);
    m_panel.FillSpotResultList(1);
}

// Applies the geometry as it stands and computes nothing itself, so a layout step has to come
// first for a change to show. It moves every window listed, not only those whose rectangle
// changed.
void ObservationPanelParts::Place() {
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    m_panel.m_picture->SetSize(ToWx(g.picture));
    m_panel.m_colorBar->SetSize(ToWx(g.colorBar));
    m_panel.m_upperBox->SetSize(ToWx(g.upperBox));
    m_panel.m_upperEdit->SetSize(ToWx(g.upperEdit));
    m_panel.m_lowerBox->SetSize(ToWx(g.lowerBox));
    m_panel.m_lowerEdit->SetSize(ToWx(g.lowerEdit));
    m_panel.m_slider->SetSize(ToWx(g.slider));
    m_panel.m_statistics->SetSize(ToWx(g.statistics));
    // Must follow the resizing of the statistics window, because the list fills that window's
    // content rectangle; taken earlier, the rectangle would belong to the old size.
    m_panel.m_regionList->SetSize(m_panel.m_statistics->GetContentRect());
    m_panel.m_spotTabs->SetSize(ToWx(g.spotTabs));
    m_panel.m_resultList->SetSize(ToWx(g.resultList));
    m_panel.m_verticalSection->SetSize(ToWx(g.verticalSection));
    m_panel.m_horizontalSection->SetSize(ToWx(g.horizontalSection));
    m_panel.m_diagram->SetSize(ToWx(g.diagram));
    // The frames, rulers and captions around the windows are painted by the panel itself, so they
    // have to be repainted once the windows have moved.
    m_panel.Refresh(false);
}

// View mode 1 is the one with cross sections; in any other mode both are hidden and disabled. A
// resolution below 96 is raised to 96 for the layout. The result is always 0.
int ObservationPanelParts::LayoutCrossSections() {
    ObservationPanelLayout::LayoutCrossSections(m_panel.m_geometry, m_panel.m_settings->viewMode,
                                                std::max(m_panel.m_services.dpi, 96));
    const bool cross = m_panel.m_settings->viewMode == 1;
    // the cursor profiles are drawn for a pointer over the picture only
    if (m_panel.m_picture != nullptr) m_panel.m_picture->ForgetCursorUnlessPointed();
    for (wxWindow* w : {m_panel.m_verticalSection, m_panel.m_horizontalSection}) {
        w->Show(cross);
        w->Enable(cross);
    }
    if (cross) {
        m_panel.m_verticalSection->Redraw();
        m_panel.m_horizontalSection->Redraw();
    }
    Place();
    return 0;
}

// Computes from the current client size and moves the diagram alone. Unlike the other two layout
// methods it does not call Place, so the remaining windows stay put and no repaint of the panel is
// requested here.
int ObservationPanelParts::LayoutChromaticityDiagram() {
    const wxSize size = m_panel.GetClientSize();
    ObservationPanelLayout::LayoutChromaticityDiagram(m_panel.m_geometry, size.x, size.y);
    m_panel.m_diagram->SetSize(ToWx(m_panel.m_geometry.diagram));
    return 0;
}

// Works from the current client size, so it belongs after a resize has taken effect. Place then
// applies the whole geometry, not just the lists' part.
int ObservationPanelParts::LayoutLists() {
    const wxSize size = m_panel.GetClientSize();
    ObservationPanelLayout::LayoutLists(m_panel.m_geometry, size.x, size.y, m_panel.m_services.dpi);
    Place();
    return 0;
}

// PanelPartsVisibility makes the decisions and this method carries them out. Any command other
// than kShowWindowShow counts as hiding. The last argument is true when the measured maximum and
// minimum are exactly equal, for example both 12.5, which means data without any spread.
int ObservationPanelParts::Show(int showCommand) {
    const int mode = m_panel.m_settings->viewMode;
    const PanelPartsVisibility v =
        PanelPartsVisibility::For(showCommand == kShowWindowShow, m_panel.m_dataShown, mode,
                                  m_panel.m_settings->measuredMaximum == m_panel.m_settings->measuredMinimum);
    m_panel.m_enabled = v.enabled;
    m_panel.m_picture->Show(v.picture);
    m_panel.m_colorBar->Show(v.colorBar);
    m_panel.m_slider->Show(v.slider);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_panel.m_upperBox, m_panel.m_lowerBox,
                                                        m_panel.m_upperEdit, m_panel.m_lowerEdit})
        w->Show(v.limitControls);
    m_panel.m_statistics->Show(v.statistics);
    m_panel.m_regionList->Show(v.regionList);
    // Emptying is a decision separate from hiding: a list can be hidden here and still keep its
    // rows.
    if (v.emptyRegionList) m_panel.m_regionList->DeleteAllItems();
    if (v.recomputeCrossSections) m_panel.UpdateCrossSections();
    m_panel.m_spotTabs->Show(v.spotTabs);
    m_panel.m_resultList->Show(v.resultList);
    // Tabs and results are cleared together, so that no result rows stay behind for tabs that are
    // gone.
    if (v.clearSpotTabs) {
        m_panel.m_spotTabs->RemoveAllTabs();
        m_panel.m_resultList->DeleteAllItems();
    }
    // When the decision does not concern the diagram, its visibility is left as it was instead of
    // being forced to hidden.
    if (v.chromaticityTouched) m_panel.m_diagram->Show(v.chromaticity);
    m_panel.Refresh(false);
    return 0;
}

// Called with false to hold the controls still and with true to release them. The two limit check
// boxes are only read, never disabled.
void ObservationPanelParts::EnableDuringDrag(bool enable) {
    if (!enable) {
        // Each argument is true if the box is checked or its edit is enabled. Checked gives true;
        // unchecked with a disabled edit gives false; unchecked with an enabled edit gives true.
        // This must run before the edits are disabled below, or every unchecked box would yield
        // false.
        m_panel.m_slider->SetAutomatic(m_panel.m_lowerBox->IsChecked() || !m_panel.m_lowerEdit->IsEnabled()
                                           ? m_panel.m_lowerBox->IsChecked()
                                           : true,
                                       m_panel.m_upperBox->IsChecked() || !m_panel.m_upperEdit->IsEnabled()
                                           ? m_panel.m_upperBox->IsChecked()
                                           : true);
    }
    // An edit comes back only if its box is unchecked: with enable true and the upper box checked,
    // the upper edit stays disabled.
    m_panel.m_upperEdit->Enable(enable && !m_panel.m_upperBox->IsChecked());
    m_panel.m_lowerEdit->Enable(enable && !m_panel.m_lowerBox->IsChecked());
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_panel.m_regionList, m_panel.m_statistics, m_panel.m_spotTabs,
                                          m_panel.m_resultList, m_panel.m_slider})
        w->Enable(enable);
    // Runs last, after the enabling above, so that whatever the panel sets for the edits is not
    // overwritten here.
    if (enable) m_panel.UpdateScaleEditState();
}

// MoveSplitter updates the geometry and reports the step. This method never disables the controls;
// it only releases them when the step says so.
void ObservationPanelParts::DragSplitterTo(int x) {
    const wxSize size = m_panel.GetClientSize();
    const ObservationPanelLayout::SplitterStep step = ObservationPanelLayout::MoveSplitter(
        m_panel.m_geometry, m_panel.m_settings->viewMode, x, size.x, size.y, m_panel.m_services.dpi);
    // With a step of 0 the windows are already in place, so redrawing and repainting are skipped.
    if (step.dx != 0) {
        if (m_panel.m_settings->viewMode == 1) {
            m_panel.m_verticalSection->Redraw();
            m_panel.m_horizontalSection->Redraw();
        }
        Place();
        m_panel.Refresh(false);
    }
    // Tested outside the block above, so the controls are released even when the last step did not
    // move the splitter.
    if (step.enableAgain) EnableDuringDrag(true);
}

} // namespace zy
