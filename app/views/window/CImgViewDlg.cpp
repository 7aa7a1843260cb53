/*
 * Hosts the observation view: the picture with its scale, cross sections, chromaticity diagram,
 * region and result lists, menus and exports. The shared display settings are the common state:
 * handlers write the user's choice there, update the scale, then rebuild the picture and lists
 * from it. Layout, lists, painting, copying and value export are delegated to helper objects that
 * work on this panel. Most steps return a code with 0 for success, so handlers chain them, stop at
 * the first failure and show its code. The scale must be updated before the picture, which is
 * drawn with the limits the scale settles on.
 */
#include "app/views/window/CImgViewDlg.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/ContextMenuPoint.h"
#include "app/controls/MenuItemPicture.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/PngResource.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TabStops.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ColorImage.h"
#include "app/core/CommandIds.h"
#include "app/core/DialogLauncherRules.h"
#include "app/core/MenuItemIds.h"
#include "app/core/UserMessages.h"
#include "app/core/ValueFormat.h"
#include "app/views/ObservationCommand.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CStaticColorVerticalBar.h"
#include "app/views/window/ColorPaletteWindow.h"
#include "app/views/window/ObservationPanelCopy.h"
#include "app/views/window/ObservationPanelLists.h"
#include "app/views/window/ObservationPanelPainter.h"
#include "app/views/window/ObservationPanelParts.h"
#include "app/views/window/ObservationPictureHost.h"
#include "app/views/window/ObservationValueExport.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cfloat>

namespace zy {

namespace {

// ScaleRange's view of the application's colour image and the panel's picture.
class ImageScaleSource : public ScaleRangeSource {
public:
    // The image is borrowed, not owned; UpdateScaleRange makes one of these for a single call.
    ImageScaleSource(const ColorImage* image, std::function<int(PixelRect&)> visible)
        : m_image(image), m_visible(std::move(visible)) {}
    int ImageWidth() const override { return m_image != nullptr ? m_image->Width() : 0; }
    bool RectStatistics(const PixelRect& rect, float& maximum, float& minimum) const override {
        ColorImage::RectStatistics s{};
        // Here 0 means failure, unlike the codes elsewhere in the panel. The outputs are left
        // untouched in that case.
        if (m_image == nullptr || m_image->GetRectStatistics(rect, s) == 0) return false;
        maximum = s.maximum, minimum = s.minimum;
        return true;
    }
    std::optional<Region> FindRegion(int number) const override {
        // Region numbers start at 1: number 1 reads element 0, and with three regions number 4
        // yields no region.
        if (m_image == nullptr || number < 1 || number > int(m_image->Regions().size())) return std::nullopt;
        const ColorImage::ImageRegion& g = m_image->Regions()[std::size_t(number - 1)];
        return Region{g.measuredMaximum, g.measuredMinimum,     g.upperLimit,
                      g.lowerLimit,      g.automaticUpper != 0, g.automaticLower != 0};
    }
    int VisibleRect(PixelRect& out) const override { return m_visible(out); }

private:
    const ColorImage* m_image;
    std::function<int(PixelRect&)> m_visible;
};

} // namespace

CImgViewDlg::CImgViewDlg(wxWindow* parent, ViewDisplaySettings* settings, UserMessages& messages,
                         Services services)
    : wxPanel(parent, 236, wxDefaultPosition, wxSize(1000, 500),
              wxTAB_TRAVERSAL | wxBORDER_NONE | wxWANTS_CHARS),
      m_settings(settings), m_messages(messages), m_services(std::move(services)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(ObservationPanelPainter::kPanel);
    // 96 is the floor, so a missing or smaller resolution lays out at normal size.
    const int dpi = std::max(m_services.dpi, 96);
    m_geometry = ObservationPanelLayout::Initial(dpi, 1000, 500);
    m_displayRef = DisplaySettingsRef{m_settings, 980, 980, m_services.projectLink};
    m_pictureHost = std::make_unique<ObservationPictureHost>(*this);
    m_parts = std::make_unique<ObservationPanelParts>(*this);
    m_lists = std::make_unique<ObservationPanelLists>(*this);
    m_painter = std::make_unique<ObservationPanelPainter>(*this);
    m_copy = std::make_unique<ObservationPanelCopy>(*this, *m_painter);
    m_valueExport = std::make_unique<ObservationValueExport>(*this);
    // The calls that follow dereference the region list, limit boxes and slider, so the controls
    // have to exist from here on.
    m_parts->Create();
    // the region list answers clicks and keys as the view's region mode wants from the start
    ApplyRegionMode();
    ObservationPanelLayout::LayoutCrossSections(m_geometry, m_settings->viewMode, dpi);
    m_parts->Place();
    const unsigned menuIds[4] = {3316, 3318, 3319, 3320};
    // The 16 x 16 pictures shrink to a smaller menu check mark; a larger one leaves them as drawn.
    const wxSize mark = wxRendererNative::Get().GetCheckMarkSize(this);
    for (int i = 0; i < 4; ++i) {
        wxImage image;
        LoadPngResource(image, menuIds[i], false);
        // A 13 x 13 mark shrinks the picture to 13 x 13; a 20 x 20 mark leaves it at 16 x 16. A
        // picture that did not load leaves its menu entry without one.
        if (image.IsOk() && mark.x > 0 && mark.y > 0 && mark.x < 16)
            image.Rescale(mark.x, mark.y, wxIMAGE_QUALITY_HIGH);
        if (image.IsOk()) m_menuBitmaps[i] = wxBitmap(image);
    }
    Bind(wxEVT_PAINT, &CImgViewDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CImgViewDlg::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CImgViewDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CImgViewDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CImgViewDlg::OnMotion, this);
    Bind(wxEVT_CONTEXT_MENU, &CImgViewDlg::OnContextMenu, this);
    Bind(wxEVT_CHAR_HOOK, &CImgViewDlg::OnCharHook, this);
    // When the system takes the capture away no button release need follow, so the drag is ended
    // here and the parts it disabled are enabled again. The capture is already gone and must not
    // be released.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = m_buttonDown = false;
        m_parts->EnableDuringDrag(true);
    });
    UpdateScaleEditState();
    ShowPanelParts(kShowWindowShow);
}

CImgViewDlg::~CImgViewDlg() {
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture.
    if (HasCapture()) ReleaseMouse();
}

std::string CImgViewDlg::Text(unsigned id) const {
    if (m_services.text)
        if (auto text = m_services.text(id)) return *text;
    return {};
}

// Without a provider, default output settings are used.
DataOutputSettings CImgViewDlg::Output() const {
    return m_services.outputSettings ? m_services.outputSettings() : DataOutputSettings{};
}

void CImgViewDlg::ShowCode(int code) {
    if (code != 0 && m_services.showError) m_services.showError(code);
}

void CImgViewDlg::ShowWarning(int stringId) {
    const std::string text = Text(static_cast<unsigned>(stringId));
    // A warning whose text cannot be loaded is not shown at all.
    if (!text.empty()) m_messages.Show(stringId, text, MessageIcon::Warning);
}

void CImgViewDlg::OnSize(wxSizeEvent& event) {
    LayoutChromaticityDiagram();
    LayoutLists();
    event.Skip();
}

// Scale range and limits ---------------------------------------------------------------------------

int CImgViewDlg::UpdateScaleRange(int reason) {
    // a limit still being typed is taken (or refused) before the scale writes the boxes again
    FocusCommit::CommitFocused();
    // The visible area goes in as a callback, so it is read from the picture only if the update
    // asks for it.
    ImageScaleSource source(m_services.image, [this](PixelRect& r) { return GetVisibleImageRect(r); });
    // The slider's present range goes in with the controls; the range that results is written back
    // by ApplyScaleControls.
    m_scale.sliderMin = m_slider->GetMin();
    m_scale.sliderMax = m_slider->GetMax();
    // On failure the method leaves before the controls are written, so they keep what they showed.
    if (const int code = ScaleRange::Update(*m_settings, source, reason, Output(), m_lastLabel, m_scale);
        code != 0)
        return code;
    ApplyScaleControls();
    if (ScaleRange::Stores(reason, m_suppressStore) && m_services.store) return m_services.store();
    return 0;
}

// Copies the computed scale state to the controls in one go. The format goes in before the values,
// and the range before the thumbs, so that the thumbs are placed within the new range.
void CImgViewDlg::ApplyScaleControls() {
    const ScaleControls& c = m_scale;
    m_upperBox->SetCheck(c.upperAutomatic ? 1 : 0);
    m_lowerBox->SetCheck(c.lowerAutomatic ? 1 : 0);
    m_slider->SetFormat(c.format);
    m_upperEdit->SetValue(wxString::FromUTF8(c.upperText));
    m_lowerEdit->SetValue(wxString::FromUTF8(c.lowerText));
    m_slider->SetScaleTicks(c.ticks.data(), static_cast<int>(c.ticks.size()));
    m_slider->SetRange(c.sliderMin, c.sliderMax);
    if (c.sliderShown) {
        m_slider->SetHigh(c.thumbHigh);
        m_slider->SetLow(c.thumbLow);
    }
    m_upperEdit->Enable(c.upperEditEnabled);
    m_lowerEdit->Enable(c.lowerEditEnabled);
    m_slider->SetAutomatic(c.lowerAutomatic, c.upperAutomatic);
    m_upperBox->Enable(c.boxesEnabled);
    m_lowerBox->Enable(c.boxesEnabled);
    // Two conditions must hold: the scale wants a slider, and the panel is showing data.
    m_slider->Show(c.sliderShown && m_dataShown);
    m_upperBox->Refresh();
    m_lowerBox->Refresh();
    m_slider->Refresh();
}

// A limit can be typed only while its automatic box is clear. The constant 0 lets the call stand
// in a chain of codes.
int CImgViewDlg::UpdateScaleEditState() {
    m_upperEdit->Enable(!m_upperBox->IsChecked());
    m_lowerEdit->Enable(!m_lowerBox->IsChecked());
    m_slider->SetAutomatic(m_lowerBox->IsChecked(), m_upperBox->IsChecked());
    m_upperBox->Refresh();
    m_lowerBox->Refresh();
    m_slider->Refresh();
    return 0;
}

int CImgViewDlg::InvalidateScaleArea() {
    // Repaints the strip from the panel's corner to the slider's left edge. The colour bar is a
    // window of its own and needs its own refresh.
    RefreshRect(wxRect(0, 0, m_geometry.slider.left, m_geometry.colorBar.bottom + 207), false);
    m_colorBar->Refresh(false);
    return 0;
}

// Takes over a changed automatic box: the flag goes to the settings, in region mode 1 also to the
// checked spots, and then the scale, picture and spot list follow in that order. CommitLimitEdit
// calls it as well, to derive a limit again after a refused entry.
void CImgViewDlg::OnBoxClicked(bool upper) {
    ViewDisplaySettings& s = *m_settings;
    if (upper)
        s.upperLimitAutomatic = m_upperBox->IsChecked() ? 1 : 0;
    else
        s.lowerLimitAutomatic = m_lowerBox->IsChecked() ? 1 : 0;
    if (s.regionMode == 1 && m_services.image != nullptr) {
        // Only checked spots take the modes and the limits. The first failure ends the whole
        // handler, before the scale is touched.
        for (const SpotEntry& entry : s.spots) {
            if (entry.checked == 0) continue;
            int code = m_services.image->SetRegionLimitModes(entry.number, m_upperBox->GetCheck(),
                                                             m_lowerBox->GetCheck());
            if (code == 0)
                code = m_services.image->SetRegionLimits(entry.number,
                                                         ColorImage::Limits{s.upperLimit, s.lowerLimit});
            if (code != 0) return ShowCode(code);
        }
    }
    int code = UpdateScaleRange(2);
    if (code == 0) code = InvalidateScaleArea();
    (upper ? m_upperEdit : m_lowerEdit)->Refresh();
    if (code == 0) code = RebuildImage();
    if (code == 0) code = FillSpotList(0);
    ShowCode(code);
}

// Takes a typed limit: both boxes are checked together, a refused entry is replaced by the stored
// limit, and an accepted one is rewritten in the output format, stored and drawn.
void CImgViewDlg::CommitLimitEdit(bool upper, FocusCommit::Cause cause) {
    if (!m_dataShown || m_services.image == nullptr) return;
    ViewDisplaySettings& s = *m_settings;
    ZyEditBox* edit = upper ? m_upperEdit : m_lowerEdit;
    // A disabled box belongs to an automatic limit and holds nothing typed.
    if (!edit->IsEnabled()) return;
    // The separator is read from the upper box and used for both texts.
    const char decimal = static_cast<char>(m_upperEdit->Separator());
    bool upperFocus = true;
    const int code = ScaleRange::ValidateLimits(m_upperEdit->GetValue().utf8_string(),
                                                m_lowerEdit->GetValue().utf8_string(),
                                                s.measuredMaximum == s.measuredMinimum, upperFocus, decimal);
    const DataOutputSettings output = Output();
    // Read before anything is written, since it serves both to restore the box and to detect an
    // unchanged value.
    const float stored = upper ? s.upperLimit : s.lowerLimit;
    if (code != 0) {
        // The stored limit comes back; a checked box derives it again.
        if (upper ? m_upperBox->IsChecked() : m_lowerBox->IsChecked())
            OnBoxClicked(upper);
        else
            edit->SetValue(wxString::FromUTF8(ScaleRange::LimitText(s.quantity, stored, output)));
        // The other limit's automatic state is applied again too, and that brings the scale,
        // picture and list up to date.
        OnBoxClicked(!upper);
        // Captures copies of the locals, so it can still run after this method has returned.
        const auto tell = [this, edit, upperFocus, code] {
            ShowWarning(static_cast<int>(ScaleRange::WarningId(code)));
            // the limit the check names, unless its Auto box holds it: then the one typed in
            ZyEditBox* named = upperFocus ? m_upperEdit : m_lowerEdit;
            if (!named->IsEnabled()) named = edit;
            FocusRefusedInput(named);
        };
        // the limit is refused now, and told before the command whose click moved the keyboard
        FocusCommit::Refuse(this, cause, tell);
        return;
    }
    // The dereference relies on ValidateLimits having accepted both texts.
    const double value = *ScaleRange::ParseLimit(edit->GetValue().utf8_string(), decimal);
    // A double such as 1e39 is beyond float's largest value, about 3.4e38, and could not be
    // narrowed below. The stored limit comes back without a message.
    if (std::abs(value) > double(FLT_MAX)) {
        edit->SetValue(wxString::FromUTF8(ScaleRange::LimitText(s.quantity, stored, output)));
        return;
    }
    const std::string text = FormatQuantityValue(static_cast<unsigned>(s.quantity), float(value), output);
    edit->SetValue(wxString::FromUTF8(text));
    // Compares texts, not numbers. If the format shows two decimals and 12.3456 is stored, the box
    // reads 12.35; leaving it unedited must not replace the stored value with 12.35.
    if (text == ScaleRange::LimitText(s.quantity, stored, output)) return;
    // Parsed from the formatted text, so the limit in use is the one the box shows, not extra
    // digits the user typed.
    const float limit = float(*ScaleRange::ParseLimit(text));
    (upper ? s.upperLimit : s.lowerLimit) = limit;
    // No store callback counts as success. If storing fails, the slider and picture are not
    // updated, and the code is shown.
    int result = m_services.store ? m_services.store() : 0;
    if (result == 0) {
        InvalidateScaleArea();
        m_scale.sliderMin = m_slider->GetMin();
        m_scale.sliderMax = m_slider->GetMax();
        ScaleRange::SetSliderRange(s, false, upper ? 2 : 1, m_lastLabel, m_scale);
        m_slider->SetScaleTicks(m_scale.ticks.data(), static_cast<int>(m_scale.ticks.size()));
        // The range comes before the thumb, as the new limit may lie outside the old range.
        m_slider->SetRange(m_scale.sliderMin, m_scale.sliderMax);
        if (upper)
            m_slider->SetHigh(limit);
        else
            m_slider->SetLow(limit);
        result = RefreshImage();
    }
    ShowCode(result);
}

// Completes a slider drag by reading the result back from the controls: automatic flags from the
// boxes, limits from the edit texts. Settings are stored before the picture and spot list are
// rebuilt from them.
void CImgViewDlg::OnSliderDragEnd() {
    ViewDisplaySettings& s = *m_settings;
    // the grab unticked the dragged thumb's Auto box: its limit box takes typing from now on
    UpdateScaleEditState();
    if (s.regionMode == 1 && m_services.image != nullptr)
        for (const SpotEntry& entry : s.spots)
            if (entry.checked != 0 && m_services.image->SetRegionLimitModes(
                                          entry.number, m_upperBox->GetCheck(), m_lowerBox->GetCheck()) != 0)
                break;
    const char decimal = static_cast<char>(m_upperEdit->Separator());
    s.upperLimitAutomatic = m_upperBox->IsChecked() ? 1 : 0;
    s.lowerLimitAutomatic = m_lowerBox->IsChecked() ? 1 : 0;
    // A text that does not parse leaves the stored limit as it was.
    if (auto v = ScaleRange::ParseLimit(m_upperEdit->GetValue().utf8_string(), decimal))
        s.upperLimit = float(*v);
    if (auto v = ScaleRange::ParseLimit(m_lowerEdit->GetValue().utf8_string(), decimal))
        s.lowerLimit = float(*v);
    int code = m_services.store ? m_services.store() : 0;
    if (code == 0) {
        InvalidateScaleArea();
        code = RebuildImage();
        if (code == 0) code = FillSpotList(0);
    }
    ShowCode(code);
}

int CImgViewDlg::CreatePaletteButtons(int count) {
    return m_palette->CreateButtons(count) ? 0 : 7;
}

// Refills the palette cells from the ramp and copies their colours to the bar. The cells must
// already exist, which is why RebuildPalette creates them first.
int CImgViewDlg::SyncColorBar() {
    // Colour mode 0 is the grey ramp, as the picture.
    m_palette->FillFromRamp(m_settings->colorMode == 0);
    const std::vector<std::uint32_t> colors = m_palette->Model().CellColors();
    // At most 256 colours are copied; a shorter palette sets the smaller count, so older entries
    // behind it do not count.
    m_colorBar->m_colorCount = std::min<int>(static_cast<int>(colors.size()), 256);
    std::copy_n(colors.begin(), m_colorBar->m_colorCount, m_colorBar->m_colors.begin());
    m_colorBar->Refresh(false);
    Refresh(false);
    return 0;
}

int CImgViewDlg::RebuildPalette() {
    // A tone count of zero or less falls back to 256 cells.
    if (const int code = CreatePaletteButtons(m_settings->tones > 0 ? m_settings->tones : 256); code != 0)
        return code;
    SyncColorBar();
    return RebuildImage();
}

// Picture first, then the spot list; the list is not refilled if the picture fails.
int CImgViewDlg::RefreshImage() {
    if (const int code = RebuildImage(); code != 0) return code;
    return FillSpotList(0);
}

// Layout ---------------------------------------------------------------------------------------------

int CImgViewDlg::LayoutCrossSections() {
    return m_parts->LayoutCrossSections();
}

int CImgViewDlg::LayoutChromaticityDiagram() {
    return m_parts->LayoutChromaticityDiagram();
}

int CImgViewDlg::LayoutLists() {
    return m_parts->LayoutLists();
}

int CImgViewDlg::ShowPanelParts(int showCommand) {
    return m_parts->Show(showCommand);
}

void CImgViewDlg::DragSplitterTo(int x) {
    m_parts->DragSplitterTo(x);
}

int CImgViewDlg::ApplyRegionMode() {
    const int mode = m_settings->regionMode;
    // Modes 0 to 2 are accepted; any other returns 5 and leaves the list's click mode alone.
    if (mode < 0 || mode > 2) return 5;
    m_regionList->SetClickMode(mode == 1 ? 3 : 0);
    return 0;
}

void CImgViewDlg::OnLeftDown(wxMouseEvent& event) {
    // Set for a press anywhere on the panel; m_dragging is what marks a press on the splitter.
    m_buttonDown = true;
    const LayoutRect band = ObservationPanelLayout::SplitterRect(m_geometry, GetClientSize().y);
    // The band includes its left edge but not its right: for 300 to 306, x = 305 starts a drag and
    // 306 does not. The capture keeps motion and release coming here when the pointer leaves the
    // panel.
    if (m_enabled && event.GetX() >= band.left && event.GetX() < band.right) {
        CaptureMouse();
        SetFocus();
        m_dragging = true;
        m_parts->EnableDuringDrag(false);
    }
}

void CImgViewDlg::OnMotion(wxMouseEvent& event) {
    const LayoutRect band = ObservationPanelLayout::SplitterRect(m_geometry, GetClientSize().y);
    // During a drag the splitter cursor stays, even where the pointer has run ahead of the band.
    const bool over = m_enabled && (m_dragging || (event.GetX() >= band.left && event.GetX() < band.right));
    SetCursor(over ? ProgramCursor(890, m_services.dpi) : wxNullCursor);
    if (m_dragging && m_buttonDown) DragSplitterTo(event.GetX());
}

void CImgViewDlg::OnLeftUp(wxMouseEvent&) {
    m_parts->EnableDuringDrag(true);
    m_buttonDown = false;
    if (m_dragging) {
        // The capture may already be lost, and releasing it without holding it is an error in
        // wxWidgets.
        if (HasCapture()) ReleaseMouse();
        m_dragging = false;
    }
}

// Lists ---------------------------------------------------------------------------------------------

int CImgViewDlg::FillSpotList(int rebuild) {
    return m_lists->FillSpotList(rebuild);
}

int CImgViewDlg::BuildSpotTabs() {
    return m_lists->BuildSpotTabs();
}

int CImgViewDlg::FillSpotResultList(int rebuildColumns) {
    return m_lists->FillSpotResultList(rebuildColumns);
}

// Applies the list's selection to the spots, compares it with the old state on the way, and
// refreshes the scale, picture, lists and sections only if something changed.
void CImgViewDlg::OnRegionClicked() {
    ViewDisplaySettings& s = *m_settings;
    // m_filling screens out events that come from the list being filled by the program.
    if (s.regionMode != 1 || m_filling || m_services.image == nullptr) return;
    // The list tells every press, release and key on a row; only a changed selection changes the
    // regions. A click on the row already chosen keeps the limits the user set for it.
    bool changed = false, gained = false;
    int checked = 0;
    for (std::size_t i = 0; i < s.spots.size(); ++i) {
        const int now = m_regionList->IsItemSelected(static_cast<int>(i)) ? 1 : 0;
        changed = changed || now != s.spots[i].checked;
        gained = gained || (now != 0 && s.spots[i].checked == 0);
        s.spots[i].checked = now;
        checked += now;
    }
    if (!changed) return;
    int code = 0;
    // With four spots, going from one to three chosen gives the chosen ones the current limits and
    // modes; choosing the fourth too makes both limits automatic. A list of one spot also lands
    // here when that spot is chosen. Deselecting never sets gained, so neither branch runs.
    if (gained && checked == static_cast<int>(s.spots.size())) {
        m_services.image->UpdateRegionStatistics();
        s.upperLimitAutomatic = s.lowerLimitAutomatic = 1;
    } else if (gained && checked >= 2) {
        // Once a call fails, the code test skips the remaining spots.
        for (const SpotEntry& entry : s.spots)
            if (entry.checked != 0 && code == 0) {
                code = m_services.image->SetRegionLimitModes(entry.number, s.upperLimitAutomatic,
                                                             s.lowerLimitAutomatic);
                if (code == 0)
                    code = m_services.image->SetRegionLimits(entry.number, {s.upperLimit, s.lowerLimit});
            }
    }
    // The scale takes the chosen regions' limits and the picture is drawn with what the scale shows.
    if (code == 0 && checked > 0) {
        code = UpdateScaleRange(2);
        if (code == 0) code = InvalidateScaleArea();
        if (code == 0) code = RebuildImage();
        if (code == 0) code = FillSpotList(0);
        if (code == 0) code = UpdateCrossSections();
        if (code == 0) code = InvalidateCrossSections();
        // Outside the chain, so the picture is repainted even when a step before it failed. With
        // nothing checked this whole block is skipped and the scale stays.
        RepaintImage();
    }
    ShowCode(code);
}

void CImgViewDlg::OnTabSelected() {
    FillSpotResultList(0);
    ViewDisplaySettings& s = *m_settings;
    const int selected = m_spotTabs->GetCurSel();
    if (s.regionMode == 1) {
        // Makes the spot with the tab's index the only checked one; an index without a spot clears
        // them all.
        for (std::size_t i = 0; i < s.spots.size(); ++i)
            s.spots[i].checked = int(i) == selected ? 1 : 0;
        RepaintImage();
        PublishVisibleRect();
    }
    ShowCode(UpdateScaleRange(2));
    InvalidateScaleArea();
}

// Graph slots ---------------------------------------------------------------------------------------

int CImgViewDlg::UpdateCrossSections() {
    // The two sections are handled as a pair: if either is hidden nothing is redrawn and the
    // result is 0.
    if (!m_verticalSection->IsShown() || !m_horizontalSection->IsShown()) return 0;
    if (const int code = m_verticalSection->Redraw(); code != 0) return code;
    return m_horizontalSection->Redraw();
}

int CImgViewDlg::InvalidateCrossSections() {
    if (m_verticalSection->IsShown() && m_horizontalSection->IsShown()) {
        m_verticalSection->Refresh(false);
        m_horizontalSection->Refresh(false);
        // their axis numbers, painted by the panel around them
        const ObservationPanelGeometry& g = m_geometry;
        // The margin is 10 pixels at 96 dpi: 144 dpi gives 10 * 144 / 96 = 15.
        const int m = 10 * std::max(m_services.dpi, 96) / 96;
        RefreshRect(wxRect(0, g.horizontalSection.top, g.horizontalSection.right + m + 1,
                           g.horizontalSection.Height() + m + 1),
                    false);
        RefreshRect(wxRect(g.verticalSection.left, 0,
                           std::max(g.colorBar.left, g.verticalSection.right + m) - g.verticalSection.left,
                           g.verticalSection.bottom + g.horizontalSection.Height() + 22),
                    false);
    }
    return 0;
}

// Carries the ranges both ways in view mode 3: the range on the diagram masks the picture, and the
// picture's rectangle limits the scatter. The mask has to be set before RebuildImage for the
// picture to show it.
int CImgViewDlg::UpdateChromaticityDiagram() {
    if (m_settings->viewMode != 3) return 0;
    ViewDisplaySettings& s = *m_settings;
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    PseudoColorViewState& picture = m_picture->State();
    // The range dragged on the diagram marks the picture's pixels inside it.
    const views::DiagramRange range = m_diagram->GetRange();
    if (s.diagramRangeSelection != 0) picture.m_diagramRect = PixelRect{0, 0, 0, 0};
    // With an empty range, -1 takes the place of the colour space.
    ColorImage::ChromaticityBox box{range.Empty() ? -1 : int(s.diagramColorSpace), range.left, range.top,
                                    range.right, range.bottom};
    if (const int code = image->SetChromaticityMask(box, s.rangeColor); code != 0) return code;
    if (const int code = RebuildImage(); code != 0) return code;
    if (const int code = m_diagram->SetChromaticitySpots(image->GetSpotResults(), s.spotsOnDiagram);
        code != 0)
        return code;
    PixelRect visible{};
    if (const int code = picture.GetVisibleImageRect(visible); code != 0) return code;
    const PixelRect& d = picture.m_diagramRect;
    // The dragged rectangle includes its last pixel; adding 1 makes the edges exclusive. Columns
    // 10 to 19 become 10 to 20, a width of 10.
    const PixelRect selected{d.left, d.top, d.right + 1, d.bottom + 1};
    // A rectangle whose right edge is not beyond its left counts as no selection, and an empty one
    // is passed.
    const int code = m_diagram->BuildChromaticityScatter(s.diagramColorSpace, s.spots, visible,
                                                         d.right > d.left ? selected : PixelRect{0, 0, 0, 0});
    m_diagram->Refresh(false);
    return code;
}

int CImgViewDlg::SetChromaticityPlanes(ColorImage& image) {
    return m_diagram->SetChromaticityPlanes(image);
}

int CImgViewDlg::SetDiagramZoom100() {
    return m_diagram->SetZoom(0, 0, false, 100.0, 0, 0);
}

int CImgViewDlg::UpdateChromaticityVisibility() {
    const bool shown = m_settings->viewMode == 3;
    int code = 0;
    // The diagram is brought up to date before it is shown. A failure does not stop the showing;
    // its code is returned.
    if (shown) code = UpdateChromaticityDiagram();
    m_diagram->Show(shown && m_dataShown);
    m_diagram->Enable(shown);
    Refresh(false);
    return code;
}

int CImgViewDlg::InvalidateImageMargins() {
    Refresh(false);
    m_picture->Refresh(false);
    return 0;
}

// Picture -------------------------------------------------------------------------------------------

int CImgViewDlg::CreateImageBitmap(int size) {
    // Sizes from 1 to 980 are accepted; others return 7 with nothing changed.
    if (size <= 0 || size > 980) return 7;
    m_imageSize = size;
    m_displayRef.dataSize = size;
    return m_picture->State().CreateImageBitmap(size);
}

int CImgViewDlg::RebuildImage() {
    ColorImage* image = m_services.image;
    // Returns 4 without image data, so callers' chains end here.
    if (image == nullptr || image->Width() <= 0) return 4;
    // The picture is rendered at the data's own size.
    if (m_picture->State().PictureSize() != image->Width()) m_imageSize = image->Width();
    return m_picture->State().RebuildImage();
}

int CImgViewDlg::RebuildContours() {
    wxBusyCursor wait;
    return m_picture->State().RebuildContours();
}

int CImgViewDlg::ClearMarkSelection() {
    return m_picture->State().ClearMarkSelection();
}

void CImgViewDlg::ClearDragRect() {
    m_picture->State().ClearDragRect();
}

int CImgViewDlg::SetImageZoom100() {
    PseudoColorViewState& state = m_picture->State();
    // No picture yet is not an error: there is nothing to zoom.
    if (state.PictureSize() <= 0) return 0;
    return state.SetZoom(0, 0, 1, 100.0, 0, 0);
}

void CImgViewDlg::RepaintImage() {
    m_picture->Refresh(false);
}

int CImgViewDlg::GetVisibleImageRect(PixelRect& out) {
    PixelRect inclusive{};
    // On failure the caller's rectangle is left unwritten.
    if (const int code = m_picture->State().GetVisibleImageRect(inclusive); code != 0) return code;
    // Right and bottom exclusive, as the scale range and the exports count them.
    out = PixelRect{inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
    return 0;
}

int CImgViewDlg::PublishVisibleRect() {
    return m_picture->State().PublishVisibleRect();
}

int CImgViewDlg::OnViewAreaChanged() {
    if (m_picture == nullptr) return 0;
    // In region mode 2 the scale is taken from the visible area, so scrolling or zooming changes
    // the limits and the picture must be rebuilt, not just repainted.
    if (m_settings->regionMode == 2) {
        int code = UpdateScaleRange(2);
        if (code == 0) code = InvalidateScaleArea();
        if (code == 0) code = UpdateScaleEditState();
        if (code == 0) code = RefreshImage();
    }
    m_picture->Refresh(false);
    return PublishVisibleRect();
}

int CImgViewDlg::ScrollToSharedRect() {
    if (m_services.sharedVisibleRect == nullptr || m_imageSize <= 0) return 4;
    const PixelRect& r = *m_services.sharedVisibleRect;
    PseudoColorViewState& state = m_picture->State();
    const int n = state.PictureSize();
    // The longer side decides, so the whole rectangle fits; the 1 prevents a division by zero for
    // an empty rectangle.
    const int span = std::max({r.right - r.left, r.bottom - r.top, 1});
    if (n <= 0) return 4;
    // With a picture of 980 and a span of 245, the zoom is 100 * 980 / 245 = 400 percent. The
    // origin is set afterwards, at the new zoom.
    if (const int code = state.SetZoom(r.left, r.top, 1, 100.0 * n / span, 0, 0); code != 0) return code;
    if (const int code = state.SetOrigin(r.left, r.top); code != 0) return code;
    if (m_settings->regionMode == 2) OnViewAreaChanged();
    UpdateCrossSections();
    InvalidateCrossSections();
    if (m_settings->regionMode == 2) UpdateChromaticityDiagram();
    return 0;
}

// Painting and copies ---------------------------------------------------------------------------------

void CImgViewDlg::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    m_painter->PaintBackground(dc, offset, size);
}

void CImgViewDlg::PaintTo(wxDC& dc) {
    m_painter->PaintTo(dc);
}

int CImgViewDlg::CopyViewToClipboard(int atPoint) {
    return m_copy->ToClipboard(atPoint);
}

wxImage CImgViewDlg::ImageCopy(bool white) {
    return m_copy->ImageCopy(white);
}

wxImage CImgViewDlg::ChromaticityCopy(bool white) {
    return m_copy->ChromaticityCopy(white);
}

void CImgViewDlg::OnPaint(wxPaintEvent&) {
    // Buffered painting relies on the paint background style set in the constructor.
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

std::string CImgViewDlg::ReadoutText() const {
    const ViewDisplaySettings& s = *m_settings;
    // Without data the readout is empty.
    if (!m_dataShown) return {};
    // The tool tip's form: a sentinel pixel reads "----", never its stored number.
    std::string text;
    FormatPixelValueText(s.cursorX, s.cursorY, s.cursorValue, text, s.quantity, Output());
    return text;
}

// Exports, menus and keys -----------------------------------------------------------------------------

int CImgViewDlg::ExportValues(const std::filesystem::path* file, int selection, bool clipboard, bool csv) {
    return m_valueExport->ExportValues(file, selection, clipboard, csv);
}

int CImgViewDlg::CopyResultRows() {
    return m_valueExport->CopyResultRows();
}

namespace {

// Builds the wx menu from its description and calls itself for submenus. wxWidgets hands submenus
// and items to the menu they are appended to, so only the top menu needs an owner.
void AppendMenu(wxMenu& menu, const std::vector<MenuNode>& nodes, const wxBitmap (&bitmaps)[4], bool data,
                bool editing) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Separator) {
            menu.AppendSeparator();
        } else if (node.kind == MenuNode::Kind::Popup) {
            auto* sub = new wxMenu;
            AppendMenu(*sub, node.children, bitmaps, data, editing);
            menu.AppendSubMenu(sub, wxString::FromUTF8(node.text));
        } else {
            auto* item = new wxMenuItem(&menu, MenuItemId(node.command), wxString::FromUTF8(node.text));
            // These indexes follow the order in which the constructor loads the menu pictures;
            // changing one side means changing the other.
            const int bitmap = node.command == cmd::PanelEditDataSettings ? 0
                               : node.command == cmd::PanelEditEvaluation ? 1
                               : node.command == cmd::PanelGraphSettings  ? 2
                               : node.command == cmd::PanelCopyView       ? 3
                                                                          : -1;
            AppendWithPicture(menu, item, bitmap >= 0 ? bitmaps[bitmap] : wxNullBitmap);
            const bool editCommand =
                node.command == cmd::PanelEditEvaluation || node.command == cmd::PanelEditDataSettings;
            // Without data no command is enabled. With data, the two edit commands also need
            // editing to be allowed.
            item->Enable(data && (!editCommand || editing));
        }
    }
}

} // namespace

// The popup is chosen by view mode, the resource id being the base plus 0 to 3. Only the children
// of the first node are used. Null means no menu; otherwise the caller owns the result.
wxMenu* CImgViewDlg::BuildContextMenu() {
    const int mode = m_settings->viewMode;
    if (mode < 0 || mode > 3 || !m_services.menu) return nullptr;
    const std::optional<MenuDescription> description = m_services.menu(res::IDR_POPUP_PSEUDO_COLOR + mode);
    if (!description || description->empty() || description->front().kind != MenuNode::Kind::Popup)
        return nullptr;
    auto* menu = new wxMenu;
    AppendMenu(*menu, description->front().children, m_menuBitmaps, m_dataShown, m_editingAllowed);
    return menu;
}

int CImgViewDlg::RunCommand(int command) {
    switch (command) {
    case cmd::PanelEditEvaluation:
    case cmd::PanelEditDataSettings: {
        wxBusyCursor wait;
        const auto& edit = command == cmd::PanelEditEvaluation ? m_services.editEvaluationCondition
                                                               : m_services.editDataSettings;
        if (edit) edit();
        return 0;
    }
    case cmd::PanelCopyWholeImage:
    case cmd::PanelCopyRanges:
    case cmd::PanelCopyVisibleArea:
    case cmd::PanelCopyRangeStatistics:
        // The distance from the first command is the selection number: whole image 0, ranges 1,
        // visible area 2, statistics 3. That holds only while the ids are consecutive in this
        // order; the save commands depend on it in the same way. Cross sections and spots pass 4
        // and 5 directly.
        return ExportValues(nullptr, command - cmd::PanelCopyWholeImage, true, false);
    case cmd::PanelSaveWholeImage:
    case cmd::PanelSaveRanges:
    case cmd::PanelSaveVisibleArea:
    case cmd::PanelSaveRangeStatistics:
        return m_valueExport->SaveValues(command - cmd::PanelSaveWholeImage);
    case cmd::PanelCopyCrossSections:
        return ExportValues(nullptr, 4, true, false);
    case cmd::PanelSaveCrossSections:
        return m_valueExport->SaveValues(4);
    case cmd::PanelCopySpots:
        return ExportValues(nullptr, 5, true, false);
    case cmd::PanelSaveSpots:
        return m_valueExport->SaveValues(5);
    case cmd::PanelCopyView:
        return CopyViewToClipboard(1);
    case cmd::PanelGraphSettings: {
        if (!m_services.runGraphSettings) return 0;
        const auto code = m_services.runGraphSettings();
        // No value means there is nothing to apply; a value, even 0, leads to the redraw.
        if (!code) return 0;
        // the view redraws with the new settings; the panel keeps the colour mode and stores
        if (m_services.post) {
            m_services.post(OBS_SYNC_TOGGLE_BUTTONS, 0);
            m_services.post(OBS_REGION_LIMITS_CHANGED, *code);
        }
        m_settings->colorModeMirror = m_settings->colorMode;
        if (m_services.store) m_services.store();
        return UpdateChromaticityVisibility();
    }
    default:
        return 0;
    }
}

void CImgViewDlg::OnContextMenu(wxContextMenuEvent& event) {
    // From the keyboard (Shift+F10, the menu key) the menu opens at the control that has it
    const wxPoint point = ContextMenuPoint(*this, event);
    // Recorded even when no menu opens afterwards.
    m_menuPoint = point;
    if (!m_enabled || (wxGetKeyState(WXK_SHIFT) && wxGetKeyState(WXK_CONTROL))) return;
    // Showing the popup does not take ownership, so the pointer frees the menu on leaving.
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    if (!menu) return;
    const int command = GetPopupMenuSelectionFromUser(*menu, point);
    if (command != wxID_NONE) ShowCode(RunCommand(CommandFromMenuItem(command)));
    // the pointer may have left the picture under the menu (or the dialog its command opened)
    if (m_picture != nullptr) m_picture->ForgetCursorUnlessPointed();
}

// Handles keys before the focused control sees them. Escape, Tab and Enter end here because the
// event is not skipped; other keys pass on.
void CImgViewDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE || key == WXK_CANCEL) return;
    if (key == WXK_TAB) {
        MoveFocus(event.ShiftDown());
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        wxWindow* focus = FindFocus();
        // Enter commits only from the two limit boxes; elsewhere it is swallowed without effect.
        if (focus == m_upperEdit->TextCtrl() || focus == m_lowerEdit->TextCtrl())
            FocusCommit::CommitFocused();
        return;
    }
    event.Skip();
}

std::vector<wxWindow*> CImgViewDlg::TabStops() const {
    // The order here is the keyboard's order through the panel. Hidden, disabled and null controls
    // are filtered out afterwards, so the list must be fetched anew for each move.
    std::vector<wxWindow*> candidates{m_upperBox, m_upperEdit->TextCtrl(), m_slider, m_lowerBox,
                                      m_lowerEdit->TextCtrl()};
    // the region list is a stop while its rows can be chosen (spots)
    if (m_settings->regionMode == 1) candidates.push_back(m_regionList);
    candidates.push_back(m_spotTabs);
    candidates.push_back(m_resultList);
    std::vector<wxWindow*> stops;
    for (wxWindow* w : candidates)
        if (w != nullptr && w->IsShownOnScreen() && w->IsEnabled()) stops.push_back(w);
    return stops;
}

// Lets the keyboard enter at the first or last stop; false tells the caller that nothing here can
// take it.
bool CImgViewDlg::FocusEdge(bool last) {
    const std::vector<wxWindow*> stops = TabStops();
    if (stops.empty()) return false;
    FocusTabStop(last ? stops.back() : stops.front());
    return true;
}

int CImgViewDlg::MoveFocus(bool previous) {
    // Leaving forwards the keyboard goes on past the view, else back to the toolbar; backwards to
    // the toolbar.
    const auto leave = [this](bool back) {
        // Only a forward move asks leaveView; if that is absent or declines, the focus goes to the
        // toolbar.
        if (!back && m_services.leaveView && m_services.leaveView(false)) return 0;
        if (m_services.post) m_services.post(back ? OBS_FOCUS_TOOLBAR_PREVIOUS : OBS_FOCUS_TOOLBAR_NEXT, 1);
        return 0;
    };
    const std::vector<wxWindow*> stops = TabStops();
    // Gives the index of the stop that has the focus; a negative value means none has.
    int at = StopHolding(stops, FindFocus(), this);
    if (at < 0 && StopHolding({m_regionList}, FindFocus(), this) == 0) {
        // the region list holds the keyboard (clicked) without being a stop: it stands after the
        // limits, forwards the panel is left, backwards the last limit control takes it
        if (!previous) return leave(false);
        // Searching from the end and passing over the tabs and lists finds the last usable limit
        // control.
        const auto before = std::find_if(stops.rbegin(), stops.rend(), [this](wxWindow* w) {
            return w != m_spotTabs && w != m_resultList && w != m_regionList;
        });
        if (before == stops.rend()) return leave(true);
        FocusTabStop(*before);
        return 0;
    }
    if (at < 0) {
        // With no stop to take it the focus stays, unless it can go on past the view: handing it
        // back to the toolbar, which handed it here, would pass it to and fro for ever.
        if (stops.empty()) {
            if (!previous && m_services.leaveView) m_services.leaveView(false);
            return 0;
        }
        // The focus is on no stop, so the move enters the row: forwards at its first stop,
        // backwards at its last.
        FocusTabStop(previous ? stops.back() : stops.front());
        return 0;
    }
    if (!previous && at + 1 == static_cast<int>(stops.size())) return leave(false);
    if (previous && at == 0) return leave(true);
    // The two checks above keep the index in range: with five stops, position 2 moves to 3 or 1,
    // while 4 forwards and 0 backwards have already left the panel.
    FocusTabStop(stops[std::size_t(at + (previous ? -1 : 1))]);
    return 0;
}

} // namespace zy
