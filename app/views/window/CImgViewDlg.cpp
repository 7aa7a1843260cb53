#include "app/views/window/CImgViewDlg.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/PngResource.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UiFont.h"
#include "app/controls/ValueExportTarget.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ColorImage.h"
#include "app/core/CommandIds.h"
#include "app/core/DialogLauncherRules.h"
#include "app/core/DpiScale.h"
#include "app/core/MenuItemIds.h"
#include "app/core/ValueFormat.h"
#include "app/views/DataTextExport.h"
#include "app/views/ObservationCommand.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/ObservationRulers.h"
#include "app/views/PanelPartsVisibility.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CStaticColorVerticalBar.h"
#include "app/views/window/CStatisticsWnd.h"
#include "app/views/window/ColorPaletteWindow.h"
#include "app/views/window/ObservationPictureHost.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/MessageBox.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cfloat>
#include <climits>

namespace zy {

namespace {

const wxColour kPanel(0x66, 0x66, 0x66);
const wxColour kFrameLine(0x99, 0x99, 0x99);
const wxColour kText(0xCC, 0xCC, 0xCC);

wxRect ToWx(const LayoutRect& r) {
    return wxRect(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

// ScaleRange's view of the application's colour image and the panel's picture.
class ImageScaleSource : public ScaleRangeSource {
public:
    ImageScaleSource(const ColorImage* image, std::function<int(PixelRect&)> visible)
        : m_image(image), m_visible(std::move(visible)) {}
    int ImageWidth() const override { return m_image != nullptr ? m_image->Width() : 0; }
    bool RectStatistics(const PixelRect& rect, float& maximum, float& minimum) const override {
        ColorImage::RectStatistics s{};
        if (m_image == nullptr || m_image->GetRectStatistics(rect, s) == 0) return false;
        maximum = s.maximum, minimum = s.minimum;
        return true;
    }
    std::optional<Region> FindRegion(int number) const override {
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

// The frame lines of a rectangle: side flag 1 leaves out the left side, 2 the right, 4 the top, 8 the bottom.
void DrawFrameLines(wxDC& dc, bool black, int sides, int left, int top, int right, int bottom) {
    dc.SetPen(wxPen(black ? *wxBLACK : kFrameLine, 1));
    top -= 1;
    if (!(sides & 4)) dc.DrawLine(left, top, right, top);
    if (!(sides & 8)) dc.DrawLine(left, bottom, right, bottom);
    if (!(sides & 1)) dc.DrawLine(left - 1, top, left - 1, bottom + 1);
    if (!(sides & 2)) dc.DrawLine(right, top, right, bottom + 1);
}

// extendToOrigin: the shadow runs on to the panel's edges, under the rulers.
void DrawShadowFrame(wxDC& dc, int left, int top, int right, int bottom, bool extendToOrigin = false) {
    const int startX = extendToOrigin ? 0 : left - 1;
    const int startY = extendToOrigin ? 0 : top - 1;
    for (int i = 0; i < 8; ++i) {
        const unsigned char level = static_cast<unsigned char>(48 + 7 * i);
        dc.SetPen(wxPen(wxColour(level, level, level), 1));
        dc.DrawLine(startX, bottom + 1 + i, right + 2 + i, bottom + 1 + i);
        dc.DrawLine(right + 1 + i, startY, right + 1 + i, bottom + 2 + i);
    }
}

// A copy for a white page: the pictures keep their colours, the panel's grey becomes transparent
// and its light labels and frames black, their edges as partly covering black.
wxImage OnWhitePage(const wxImage& composed, const wxImage& ink, const std::vector<wxRect>& pictures) {
    wxImage out(composed.GetWidth(), composed.GetHeight());
    out.InitAlpha();
    const int background = (kPanel.Red() + kPanel.Green() + kPanel.Blue()) / 3;
    const int full = (kText.Red() + kText.Green() + kText.Blue()) / 3 - background;
    for (int y = 0; y < out.GetHeight(); ++y)
        for (int x = 0; x < out.GetWidth(); ++x) {
            const bool picture = std::any_of(pictures.begin(), pictures.end(),
                                             [&](const wxRect& r) { return r.Contains(x, y); });
            if (picture) {
                out.SetRGB(x, y, composed.GetRed(x, y), composed.GetGreen(x, y), composed.GetBlue(x, y));
                out.SetAlpha(x, y, 255);
                continue;
            }
            const int level = (ink.GetRed(x, y) + ink.GetGreen(x, y) + ink.GetBlue(x, y)) / 3;
            const int cover = std::clamp(std::abs(level - background) * 255 / std::max(full, 1), 0, 255);
            out.SetRGB(x, y, 0, 0, 0);
            out.SetAlpha(x, y, static_cast<unsigned char>(cover));
        }
    return out;
}

} // namespace

CImgViewDlg::CImgViewDlg(wxWindow* parent, ViewDisplaySettings* settings, Services services)
    : wxPanel(parent, 236, wxDefaultPosition, wxSize(1000, 500),
              wxTAB_TRAVERSAL | wxBORDER_NONE | wxWANTS_CHARS),
      m_settings(settings), m_services(std::move(services)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kPanel);
    const int dpi = std::max(m_services.dpi, 96);
    m_geometry = ObservationPanelLayout::Initial(dpi, 1000, 500);
    m_displayRef = DisplaySettingsRef{m_settings, 980, 980, m_services.projectLink};
    m_pictureHost = std::make_unique<ObservationPictureHost>(*this);
    CreateChildren();
    ObservationPanelLayout::LayoutCrossSections(m_geometry, m_settings->viewMode, dpi);
    PlaceChildren();
    const unsigned menuIds[4] = {3316, 3318, 3319, 3320};
    // The 16 x 16 pictures shrink to a smaller menu check mark; a larger one leaves them as drawn.
    const wxSize mark = wxRendererNative::Get().GetCheckMarkSize(this);
    for (int i = 0; i < 4; ++i) {
        wxImage image;
        LoadPngResource(image, menuIds[i], false);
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
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = m_buttonDown = false;
        EnableDuringDrag(true);
    });
    UpdateScaleEditState();
    ShowPanelParts(kShowWindowShow);
}

CImgViewDlg::~CImgViewDlg() {
    if (HasCapture()) ReleaseMouse();
}

void CImgViewDlg::CreateChildren() {
    const ObservationPanelGeometry& g = m_geometry;
    m_picture = new zy::PseudoColorView(this, kPictureId, m_services.drawing);
    m_picture->SetBackgroundColour(*wxBLACK);
    m_picture->SetHost(m_pictureHost.get());
    m_picture->SetDisplaySettings(m_settings, &m_displayRef);
    m_picture->SetColorImage(m_services.image);

    m_palette = new ColorPaletteWindow(this, kPaletteId, wxPoint(0, 0), wxSize(64, 64));
    m_palette->Hide();
    m_colorBar = new CStaticColorVerticalBar(this, kColorBarId, wxDefaultPosition, wxDefaultSize);

    m_upperBox = new CZyCKBox(this, kUpperBoxId, wxString(), ToWx(g.upperBox).GetPosition(),
                              ToWx(g.upperBox).GetSize());
    m_lowerBox = new CZyCKBox(this, kLowerBoxId, wxString(), ToWx(g.lowerBox).GetPosition(),
                              ToWx(g.lowerBox).GetSize());
    for (CZyCKBox* box : {m_upperBox, m_lowerBox}) {
        box->LoadImages();
        box->SetBackgroundColour(kPanel);
    }
    m_upperBox->SetCheck(m_settings->upperLimitAutomatic != 0 ? 1 : 0);
    m_lowerBox->SetCheck(m_settings->lowerLimitAutomatic != 0 ? 1 : 0);
    m_upperBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnBoxClicked(true); });
    m_lowerBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnBoxClicked(false); });

    m_upperEdit =
        new ZyEditBox(this, kUpperEditId, ToWx(g.upperEdit).GetPosition(), ToWx(g.upperEdit).GetSize());
    m_lowerEdit =
        new ZyEditBox(this, kLowerEditId, ToWx(g.lowerEdit).GetPosition(), ToWx(g.lowerEdit).GetSize());
    for (ZyEditBox* edit : {m_upperEdit, m_lowerEdit}) {
        edit->SetSignAllowed(true);
        edit->SetDecimalAllowed(true);
        edit->SetDecimals(-1);
        edit->BuildFilter();
        edit->SetRightAligned(true);
    }
    m_upperEdit->TextCtrl()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        CallAfter([this] { CommitLimitEdit(true); });
        event.Skip();
    });
    m_lowerEdit->TextCtrl()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        CallAfter([this] { CommitLimitEdit(false); });
        event.Skip();
    });

    m_slider = new CZyXSlider(this, kSliderId, ToWx(g.slider).GetPosition(), ToWx(g.slider).GetSize());
    m_slider->LoadImages(3245);
    m_slider->SetBackgroundColour(kPanel);
    m_slider->SetBuddies(m_lowerEdit, m_upperEdit);
    m_slider->SetCheckBoxes(m_lowerBox, m_upperBox);
    m_slider->SetNotifyWindow(this);
    Bind(EVT_ZY_SLIDER_DRAG_END, [this](wxCommandEvent&) { OnSliderDragEnd(); });

    // The toolkit takes no window id as large as the statistics window's own (123456789).
    m_statistics = new CStatisticsWnd(this, wxWindow::NewControlId(), ToWx(g.statistics),
                                      Text(res::IDS_STATISTICS_HEADING));
    m_statistics->SetDpi(m_services.dpi);
    m_regionList = new MyFreezableListCtrl(m_statistics, kRegionListId);
    const int dpi = m_services.dpi;
    // A heading is never cut: a column is at least as wide as its caption (with the header's margins).
    wxClientDC captionDc(m_regionList);
    captionDc.SetFont(m_regionList->GetLabelFont());
    for (int c = 0; c < 7; ++c) {
        const wxString caption = wxString::FromUTF8(Text(ObservationListTexts::kRegionCaptions[c]));
        const int width = std::max(ScaleByDpi(c == 0 ? 40 : 65, dpi),
                                   captionDc.GetTextExtent(caption).x + ScaleByDpi(12, dpi));
        m_regionList->InsertColumn(c, caption, width, c == 0 ? wxALIGN_CENTER : wxALIGN_RIGHT);
    }
    m_regionList->Bind(EVT_LIST_CLICK_ITEM, [this](wxCommandEvent&) { OnRegionClicked(); });

    m_spotTabs = new CZyDynamicTab;
    m_spotTabs->Create(ToWx(g.spotTabs), ScaleByDpi(40, dpi), this, kSpotTabsId, false);
    m_spotTabs->Bind(EVT_ZY_TAB_SELECTED, [this](wxCommandEvent&) { OnTabSelected(); });
    m_resultList = new MyFreezableListCtrl(this, kResultListId);
    m_resultList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.ControlDown() && event.GetKeyCode() == 'C') CopyResultRows();
        event.Skip();
    });

    const auto section = [this](int id) {
        auto* window = new CCrossSectionWnd(this, id);
        window->SetDisplaySettings(m_settings);
        window->SetSource(m_pictureHost.get());
        window->SetDrawingLibrary(m_services.drawing);
        window->SetErrorReporter([this](int code) { ShowCode(code); });
        return window;
    };
    m_verticalSection = section(kVerticalSectionId);
    m_horizontalSection = section(kHorizontalSectionId);
    m_diagram = new CChromaticityDiagramWnd(this, kDiagramId);
    m_diagram->SetDisplaySettings(m_settings);
    m_diagram->SetHost(m_pictureHost.get());
    m_diagram->SetDrawingLibrary(m_services.drawing);
    for (wxWindow* graph :
         std::initializer_list<wxWindow*>{m_verticalSection, m_horizontalSection, m_diagram}) {
        graph->Hide();
        graph->Disable();
    }

    CreatePaletteButtons(m_settings->tones > 0 ? m_settings->tones : 256);
    FillSpotResultList(1);
}

void CImgViewDlg::PlaceChildren() {
    const ObservationPanelGeometry& g = m_geometry;
    m_picture->SetSize(ToWx(g.picture));
    m_colorBar->SetSize(ToWx(g.colorBar));
    m_upperBox->SetSize(ToWx(g.upperBox));
    m_upperEdit->SetSize(ToWx(g.upperEdit));
    m_lowerBox->SetSize(ToWx(g.lowerBox));
    m_lowerEdit->SetSize(ToWx(g.lowerEdit));
    m_slider->SetSize(ToWx(g.slider));
    m_statistics->SetSize(ToWx(g.statistics));
    m_regionList->SetSize(m_statistics->GetContentRect());
    m_spotTabs->SetSize(ToWx(g.spotTabs));
    m_resultList->SetSize(ToWx(g.resultList));
    m_verticalSection->SetSize(ToWx(g.verticalSection));
    m_horizontalSection->SetSize(ToWx(g.horizontalSection));
    m_diagram->SetSize(ToWx(g.diagram));
    Refresh(false);
}

std::string CImgViewDlg::Text(unsigned id) const {
    if (m_services.text)
        if (auto text = m_services.text(id)) return *text;
    return {};
}

DataOutputSettings CImgViewDlg::Output() const {
    return m_services.outputSettings ? m_services.outputSettings() : DataOutputSettings{};
}

void CImgViewDlg::ShowCode(int code) {
    if (code != 0 && m_services.showError) m_services.showError(code);
}

void CImgViewDlg::ShowWarning(unsigned id) {
    const std::string text = Text(id);
    if (!text.empty()) platform::ShowMessageBox(text, Text(res::IDS_APP_TITLE));
}

void CImgViewDlg::OnSize(wxSizeEvent& event) {
    LayoutChromaticityDiagram();
    LayoutLists();
    event.Skip();
}

// Scale range and limits ---------------------------------------------------------------------------

int CImgViewDlg::UpdateScaleRange(int reason) {
    ImageScaleSource source(m_services.image, [this](PixelRect& r) { return GetVisibleImageRect(r); });
    m_scale.sliderMin = m_slider->GetMin();
    m_scale.sliderMax = m_slider->GetMax();
    if (const int code = ScaleRange::Update(*m_settings, source, reason, Output(), m_lastLabel, m_scale);
        code != 0)
        return code;
    ApplyScaleControls();
    if (ScaleRange::Stores(reason, m_suppressStore) && m_services.store) return m_services.store();
    return 0;
}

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
    m_slider->Show(c.sliderShown && m_dataShown);
    m_upperBox->Refresh();
    m_lowerBox->Refresh();
    m_slider->Refresh();
}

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
    RefreshRect(wxRect(0, 0, m_geometry.slider.left, m_geometry.colorBar.bottom + 207), false);
    m_colorBar->Refresh(false);
    return 0;
}

void CImgViewDlg::OnBoxClicked(bool upper) {
    ViewDisplaySettings& s = *m_settings;
    if (upper)
        s.upperLimitAutomatic = m_upperBox->IsChecked() ? 1 : 0;
    else
        s.lowerLimitAutomatic = m_lowerBox->IsChecked() ? 1 : 0;
    if (s.regionMode == 1 && m_services.image != nullptr) {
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

void CImgViewDlg::CommitLimitEdit(bool upper) {
    if (!m_dataShown || m_services.image == nullptr) return;
    ViewDisplaySettings& s = *m_settings;
    ZyEditBox* edit = upper ? m_upperEdit : m_lowerEdit;
    if (!edit->IsEnabled()) return;
    const char decimal = static_cast<char>(m_upperEdit->Separator());
    bool upperFocus = true;
    const int code = ScaleRange::ValidateLimits(m_upperEdit->GetValue().utf8_string(),
                                                m_lowerEdit->GetValue().utf8_string(),
                                                s.measuredMaximum == s.measuredMinimum, upperFocus, decimal);
    const DataOutputSettings output = Output();
    const float stored = upper ? s.upperLimit : s.lowerLimit;
    if (code != 0) {
        // The stored limit comes back; a checked box derives it again.
        if (upper ? m_upperBox->IsChecked() : m_lowerBox->IsChecked())
            OnBoxClicked(upper);
        else
            edit->SetValue(wxString::FromUTF8(ScaleRange::LimitText(s.quantity, stored, output)));
        OnBoxClicked(!upper);
        ShowWarning(ScaleRange::WarningId(code));
        if (!(upper ? m_upperBox->IsChecked() : m_lowerBox->IsChecked())) {
            ZyEditBox* named = upperFocus ? m_upperEdit : m_lowerEdit;
            named->TextCtrl()->SetFocus();
            named->TextCtrl()->SelectAll();
        }
        return;
    }
    const double value = *ScaleRange::ParseLimit(edit->GetValue().utf8_string(), decimal);
    if (std::abs(value) > double(FLT_MAX)) {
        edit->SetValue(wxString::FromUTF8(ScaleRange::LimitText(s.quantity, stored, output)));
        return;
    }
    const std::string text = FormatQuantityValue(static_cast<unsigned>(s.quantity), float(value), output);
    edit->SetValue(wxString::FromUTF8(text));
    if (text == ScaleRange::LimitText(s.quantity, stored, output)) return;
    const float limit = float(*ScaleRange::ParseLimit(text));
    (upper ? s.upperLimit : s.lowerLimit) = limit;
    int result = m_services.store ? m_services.store() : 0;
    if (result == 0) {
        InvalidateScaleArea();
        m_scale.sliderMin = m_slider->GetMin();
        m_scale.sliderMax = m_slider->GetMax();
        ScaleRange::SetSliderRange(s, false, upper ? 2 : 1, m_lastLabel, m_scale);
        m_slider->SetScaleTicks(m_scale.ticks.data(), static_cast<int>(m_scale.ticks.size()));
        m_slider->SetRange(m_scale.sliderMin, m_scale.sliderMax);
        if (upper)
            m_slider->SetHigh(limit);
        else
            m_slider->SetLow(limit);
        result = RefreshImage();
    }
    ShowCode(result);
}

void CImgViewDlg::OnSliderDragEnd() {
    ViewDisplaySettings& s = *m_settings;
    if (s.regionMode == 1 && m_services.image != nullptr)
        for (const SpotEntry& entry : s.spots)
            if (entry.checked != 0 && m_services.image->SetRegionLimitModes(
                                          entry.number, m_upperBox->GetCheck(), m_lowerBox->GetCheck()) != 0)
                break;
    const char decimal = static_cast<char>(m_upperEdit->Separator());
    s.upperLimitAutomatic = m_upperBox->IsChecked() ? 1 : 0;
    s.lowerLimitAutomatic = m_lowerBox->IsChecked() ? 1 : 0;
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

int CImgViewDlg::SyncColorBar() {
    // Colour mode 0 is the grey ramp, as the picture.
    m_palette->FillFromRamp(m_settings->colorMode == 0);
    const std::vector<std::uint32_t> colors = m_palette->Model().CellColors();
    m_colorBar->m_colorCount = std::min<int>(static_cast<int>(colors.size()), 256);
    std::copy_n(colors.begin(), m_colorBar->m_colorCount, m_colorBar->m_colors.begin());
    m_colorBar->Refresh(false);
    Refresh(false);
    return 0;
}

int CImgViewDlg::RebuildPalette() {
    if (const int code = CreatePaletteButtons(m_settings->tones > 0 ? m_settings->tones : 256); code != 0)
        return code;
    SyncColorBar();
    return RebuildImage();
}

int CImgViewDlg::RefreshImage() {
    if (const int code = RebuildImage(); code != 0) return code;
    return FillSpotList(0);
}

// Layout ---------------------------------------------------------------------------------------------

int CImgViewDlg::LayoutCrossSections() {
    ObservationPanelLayout::LayoutCrossSections(m_geometry, m_settings->viewMode, m_services.dpi);
    const bool cross = m_settings->viewMode == 1;
    for (wxWindow* w : {m_verticalSection, m_horizontalSection}) {
        w->Show(cross);
        w->Enable(cross);
    }
    if (cross) {
        m_verticalSection->Redraw();
        m_horizontalSection->Redraw();
    }
    PlaceChildren();
    return 0;
}

int CImgViewDlg::LayoutChromaticityDiagram() {
    const wxSize size = GetClientSize();
    ObservationPanelLayout::LayoutChromaticityDiagram(m_geometry, size.x, size.y);
    m_diagram->SetSize(ToWx(m_geometry.diagram));
    return 0;
}

int CImgViewDlg::LayoutLists() {
    const wxSize size = GetClientSize();
    ObservationPanelLayout::LayoutLists(m_geometry, size.x, size.y, m_services.dpi);
    PlaceChildren();
    return 0;
}

int CImgViewDlg::ApplyRegionMode() {
    const int mode = m_settings->regionMode;
    if (mode < 0 || mode > 2) return 5;
    m_regionList->SetClickMode(mode == 1 ? 3 : 0);
    return 0;
}

int CImgViewDlg::ShowPanelParts(int showCommand) {
    const int mode = m_settings->viewMode;
    const PanelPartsVisibility v =
        PanelPartsVisibility::For(showCommand == kShowWindowShow, m_dataShown, mode,
                                  m_settings->measuredMaximum == m_settings->measuredMinimum);
    m_enabled = v.enabled;
    m_picture->Show(v.picture);
    m_colorBar->Show(v.colorBar);
    m_slider->Show(v.slider);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_upperBox, m_lowerBox, m_upperEdit, m_lowerEdit})
        w->Show(v.limitControls);
    m_statistics->Show(v.statistics);
    m_regionList->Show(v.regionList);
    if (v.emptyRegionList) m_regionList->DeleteAllItems();
    if (v.recomputeCrossSections) UpdateCrossSections();
    m_spotTabs->Show(v.spotTabs);
    m_resultList->Show(v.resultList);
    if (v.clearSpotTabs) {
        m_spotTabs->RemoveAllTabs();
        m_resultList->DeleteAllItems();
    }
    if (v.chromaticityTouched) m_diagram->Show(v.chromaticity);
    Refresh(false);
    return 0;
}

void CImgViewDlg::EnableDuringDrag(bool enable) {
    if (!enable) {
        m_slider->SetAutomatic(
            m_lowerBox->IsChecked() || !m_lowerEdit->IsEnabled() ? m_lowerBox->IsChecked() : true,
            m_upperBox->IsChecked() || !m_upperEdit->IsEnabled() ? m_upperBox->IsChecked() : true);
    }
    m_upperEdit->Enable(enable && !m_upperBox->IsChecked());
    m_lowerEdit->Enable(enable && !m_lowerBox->IsChecked());
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_regionList, m_statistics, m_spotTabs, m_resultList, m_slider})
        w->Enable(enable);
    if (enable) UpdateScaleEditState();
}

void CImgViewDlg::DragSplitterTo(int x) {
    const wxSize size = GetClientSize();
    const ObservationPanelLayout::SplitterStep step = ObservationPanelLayout::MoveSplitter(
        m_geometry, m_settings->viewMode, x, size.x, size.y, m_services.dpi);
    if (step.dx != 0) {
        if (m_settings->viewMode == 1) {
            m_verticalSection->Redraw();
            m_horizontalSection->Redraw();
        }
        PlaceChildren();
        Refresh(false);
    }
    if (step.enableAgain) EnableDuringDrag(true);
}

void CImgViewDlg::OnLeftDown(wxMouseEvent& event) {
    m_buttonDown = true;
    const LayoutRect band = ObservationPanelLayout::SplitterRect(m_geometry, GetClientSize().y);
    if (m_enabled && event.GetX() >= band.left && event.GetX() < band.right) {
        CaptureMouse();
        SetFocus();
        m_dragging = true;
        EnableDuringDrag(false);
    }
}

void CImgViewDlg::OnMotion(wxMouseEvent& event) {
    const LayoutRect band = ObservationPanelLayout::SplitterRect(m_geometry, GetClientSize().y);
    const bool over = m_enabled && (m_dragging || (event.GetX() >= band.left && event.GetX() < band.right));
    SetCursor(over ? ProgramCursor(890, m_services.dpi) : wxNullCursor);
    if (m_dragging && m_buttonDown) DragSplitterTo(event.GetX());
}

void CImgViewDlg::OnLeftUp(wxMouseEvent&) {
    EnableDuringDrag(true);
    m_buttonDown = false;
    if (m_dragging) {
        if (HasCapture()) ReleaseMouse();
        m_dragging = false;
    }
}

// Lists ---------------------------------------------------------------------------------------------

int CImgViewDlg::FillSpotList(int rebuild) {
    const ViewDisplaySettings& s = *m_settings;
    m_filling = true;
    if (rebuild != 0) {
        m_regionList->DeleteAllItems();
        for (std::size_t i = 0; i < s.spots.size(); ++i)
            m_regionList->InsertItem(static_cast<int>(i), wxString::Format("%d", s.spots[i].number));
    }
    int result = 0;
    const DataOutputSettings output = Output();
    const int rows = std::min<int>(m_regionList->GetItemCount(), static_cast<int>(s.spots.size()));
    for (int i = 0; i < rows; ++i) {
        const SpotEntry& entry = s.spots[std::size_t(i)];
        if (result == 0) {
            const std::vector<ColorImage::ImageRegion>* regions =
                m_services.image != nullptr ? &m_services.image->Regions() : nullptr;
            if (regions == nullptr || entry.number < 1 || entry.number > int(regions->size())) {
                result = 7;
            } else {
                const auto cells = ObservationListTexts::RegionCells(
                    (*regions)[std::size_t(entry.number - 1)], s.quantity, output);
                for (int c = 0; c < 6; ++c)
                    m_regionList->SetItemText(i, c + 1, wxString::FromUTF8(cells[std::size_t(c)]));
            }
        }
        m_regionList->SelectItem(i, s.regionMode == 1 && entry.checked != 0);
    }
    m_filling = false;
    return result;
}

void CImgViewDlg::OnRegionClicked() {
    ViewDisplaySettings& s = *m_settings;
    if (s.regionMode != 1 || m_filling || m_services.image == nullptr) return;
    int checked = 0;
    for (std::size_t i = 0; i < s.spots.size(); ++i) {
        s.spots[i].checked = m_regionList->IsItemSelected(static_cast<int>(i)) ? 1 : 0;
        checked += s.spots[i].checked;
    }
    int code = 0;
    if (checked > 0 && checked == static_cast<int>(s.spots.size())) {
        m_services.image->UpdateRegionStatistics();
        s.upperLimitAutomatic = s.lowerLimitAutomatic = 1;
    } else if (checked >= 2) {
        for (const SpotEntry& entry : s.spots)
            if (entry.checked != 0 && code == 0) {
                code = m_services.image->SetRegionLimitModes(entry.number, s.upperLimitAutomatic,
                                                             s.lowerLimitAutomatic);
                if (code == 0)
                    code = m_services.image->SetRegionLimits(entry.number, {s.upperLimit, s.lowerLimit});
            }
    }
    if (code == 0 && checked >= 2) code = RebuildImage();
    if (code == 0 && checked >= 2) code = FillSpotList(0);
    if (code == 0 && m_regionList->GetSelectedCount() > 0) {
        code = UpdateScaleRange(2);
        if (code == 0) code = InvalidateScaleArea();
        if (code == 0) code = UpdateCrossSections();
        if (code == 0) code = InvalidateCrossSections();
        RepaintImage();
    }
    ShowCode(code);
}

int CImgViewDlg::BuildSpotTabs() {
    m_spotTabs->RemoveAllTabs();
    for (std::size_t i = 0; i < m_settings->spots.size(); ++i)
        m_spotTabs->AddTab(wxString::Format("%d", int(i + 1)));
    m_spotTabs->RecalcLayout();
    m_spotTabs->Refresh(false);
    return 0;
}

void CImgViewDlg::OnTabSelected() {
    FillSpotResultList(0);
    ViewDisplaySettings& s = *m_settings;
    const int selected = m_spotTabs->GetCurSel();
    if (s.regionMode == 1) {
        for (std::size_t i = 0; i < s.spots.size(); ++i)
            s.spots[i].checked = int(i) == selected ? 1 : 0;
        RepaintImage();
        PublishVisibleRect();
    }
    ShowCode(UpdateScaleRange(2));
    InvalidateScaleArea();
}

int CImgViewDlg::FillSpotResultList(int rebuildColumns) {
    m_resultList->DeleteAllItems();
    const DisplayItemLists lists = m_services.itemLists ? m_services.itemLists() : DisplayItemLists{};
    const auto texts = [this](unsigned id) { return m_services.text ? m_services.text(id) : std::nullopt; };
    if (rebuildColumns != 0)
        while (m_resultList->GetColumnCount() > 0)
            m_resultList->DeleteColumn(m_resultList->GetColumnCount() - 1);
    if (m_resultList->GetColumnCount() == 0) {
        const std::vector<std::string> captions = ObservationListTexts::ResultCaptions(lists, texts);
        const int dpi = m_services.dpi;
        for (std::size_t c = 0; c < captions.size(); ++c) {
            const bool first = c == 0, last = c + 2 >= captions.size();
            const wxString caption = wxString::FromUTF8(captions[c]);
            // A heading wider than the column would run into its neighbour (the Japanese headings of
            // the last two columns do): the column takes the heading's width and a margin.
            wxClientDC measure(m_resultList);
            measure.SetFont(m_resultList->GetLabelFont());
            const int width = std::max(ScaleByDpi(first ? 110 : 80, dpi),
                                       measure.GetTextExtent(caption).x + ScaleByDpi(16, dpi));
            m_resultList->InsertColumn(static_cast<int>(c), caption, width,
                                       first || last ? wxALIGN_CENTER : wxALIGN_RIGHT);
        }
    }
    if (!m_dataShown || m_services.image == nullptr) return 0;
    const int range = m_spotTabs->GetCurSel();
    const int spots = m_services.spotCount ? m_services.spotCount(range) : -1;
    if (spots < 0) return 0;
    const std::vector<RangeSpotResults> all = m_services.image->GetSpotResults();
    const RangeSpotResults* results =
        range >= 0 && std::size_t(range) < all.size() ? &all[std::size_t(range)] : nullptr;
    const ObservationListTexts::ResultTable table = ObservationListTexts::SpotResultTable(
        lists, texts, spots, results, BoundSpotStatisticsCalculation(), Output());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        m_resultList->InsertItem(static_cast<int>(r), wxString::FromUTF8(table.rows[r][0]));
        for (std::size_t c = 1; c < table.rows[r].size(); ++c)
            if (!table.rows[r][c].empty())
                m_resultList->SetItemText(static_cast<int>(r), static_cast<int>(c),
                                          wxString::FromUTF8(table.rows[r][c]));
    }
    // The row names ("Std. deviation", "Min/Max ratio") are never cut either.
    wxClientDC rowMeasure(m_resultList);
    rowMeasure.SetFont(m_resultList->GetFont());
    int widestName = 0;
    for (const std::vector<std::string>& row : table.rows)
        if (!row.empty())
            widestName = std::max(widestName, rowMeasure.GetTextExtent(wxString::FromUTF8(row[0])).x);
    const int nameWidth = widestName + ScaleByDpi(16, m_services.dpi);
    if (m_resultList->GetColumnCount() > 0 && m_resultList->GetColumnWidth(0) < nameWidth)
        m_resultList->SetColumnWidth(0, nameWidth);
    return 0;
}

int CImgViewDlg::CopyResultRows() {
    std::vector<std::vector<std::string>> rows;
    for (int row : m_resultList->GetSelectedItems()) {
        std::vector<std::string> cells;
        for (int c = 0; c < m_resultList->GetColumnCount(); ++c)
            cells.push_back(m_resultList->GetItemText(row, c).utf8_string());
        rows.push_back(std::move(cells));
    }
    wxClipboardLocker locker;
    if (!locker) return 0;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(ObservationListTexts::RowsText(rows))));
    return 0;
}

// Graph slots ---------------------------------------------------------------------------------------

int CImgViewDlg::UpdateCrossSections() {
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

int CImgViewDlg::UpdateChromaticityDiagram() {
    if (m_settings->viewMode != 3) return 0;
    ViewDisplaySettings& s = *m_settings;
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    PseudoColorViewState& picture = m_picture->State();
    // The range dragged on the diagram marks the picture's pixels inside it.
    const views::DiagramRange range = m_diagram->GetRange();
    if (s.diagramRangeSelection != 0) picture.m_diagramRect = PixelRect{0, 0, 0, 0};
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
    const PixelRect selected{d.left, d.top, d.right + 1, d.bottom + 1};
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
    if (size <= 0 || size > 980) return 7;
    m_imageSize = size;
    m_displayRef.dataSize = size;
    return m_picture->State().CreateImageBitmap(size);
}

int CImgViewDlg::RebuildImage() {
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    // The picture is rendered at the data's own size.
    if (m_picture->State().PictureSize() != image->Width()) m_imageSize = image->Width();
    return m_picture->State().RebuildImage();
}

int CImgViewDlg::SetImageZoom100() {
    PseudoColorViewState& state = m_picture->State();
    if (state.PictureSize() <= 0) return 0;
    return state.SetZoom(0, 0, 1, 100.0, 0, 0);
}

void CImgViewDlg::RepaintImage() {
    m_picture->Refresh(false);
}

int CImgViewDlg::GetVisibleImageRect(PixelRect& out) {
    PixelRect inclusive{};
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
    const int span = std::max({r.right - r.left, r.bottom - r.top, 1});
    if (n <= 0) return 4;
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
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kPanel));
    dc.DrawRectangle(wxRect(-offset, size + wxSize(offset.x, offset.y)));
}

void CImgViewDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CImgViewDlg::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    const ObservationPanelGeometry& g = m_geometry;
    const int dpi = m_services.dpi;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kPanel));
    dc.DrawRectangle(wxRect(size));
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(ToWx(g.picture));
    if (!m_enabled) return;
    const LayoutRect& p = g.picture;
    const bool rulers = m_dataShown && m_settings->rulersShown != 0;
    if (rulers) DrawRulers(dc);
    DrawFrameLines(dc, false, 0, p.left, p.top, p.right, p.bottom);
    const int y =
        m_settings->viewMode == 1 ? g.horizontalSection.bottom + DrawCrossSectionScales(dc) : p.bottom + 15;
    if (m_dataShown) {
        const int s5 = ScaleByDpi(5, dpi);
        DrawFrameLines(dc, false, 0, 2, 2, g.colorBar.left - 1, y);
        DrawFrameLines(dc, false, 1 | 4 | 8, g.colorBar.left, g.colorBar.top + 1, g.colorBar.right,
                       g.colorBar.bottom - 1);
        DrawFrameLines(dc, false, 1, g.colorBar.left, 2, g.slider.left - s5 - 1, y);
        DrawFrameLines(dc, false, 0, g.slider.left - s5, 2, g.slider.right + s5, y);
        if (m_shadows) DrawShadowFrame(dc, p.left, p.top, g.slider.right + s5, y, rulers);
        DrawScaleLabels(dc);
    } else {
        if (m_shadows) DrawShadowFrame(dc, p.left, p.top, p.right, p.bottom);
    }
    DrawReadoutText(dc);
    const int x = g.regionList.left - 6;
    dc.SetPen(wxPen(wxColour(0xDC, 0xDC, 0xDC), 1));
    dc.DrawLine(x, 0, x, size.y);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x + 1, 0, x + 1, size.y);
    if (m_settings->viewMode == 3 && m_diagram->IsShown()) {
        DrawChromaticityCaptions(dc, g.diagram, m_shadows);
    } else if (m_settings->viewMode == 3) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0x80, 0x80, 0x80)));
        dc.DrawRectangle(ToWx(g.diagram));
        DrawShadowFrame(dc, g.diagram.left, g.diagram.top, g.diagram.right, g.diagram.bottom);
    }
}

void CImgViewDlg::DrawChromaticityCaptions(wxDC& dc, const LayoutRect& d, bool shadow) {
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_services.dpi));
    dc.SetTextForeground(kText);
    const wxString title = wxString::FromUTF8(
        Text(m_settings->diagramColorSpace == 0 ? res::IDS_DIAGRAM_XY : res::IDS_DIAGRAM_UV));
    dc.DrawText(title, d.left, 0);
    const std::string data = m_services.dataTitle ? m_services.dataTitle() : std::string();
    if (!data.empty()) dc.DrawText(wxString::FromUTF8(data), d.left + dc.GetTextExtent(title).x + 20, 0);
    if (shadow) DrawShadowFrame(dc, d.left, d.top, d.right, d.bottom);
    // Values every 0.1 in diagram units of 1/1000; the client positions follow the diagram's zoom.
    constexpr int kScale = views::ChromaticityDiagramModel::kSize;
    const PixelRect visible = m_diagram->GetVisibleRange(); // left, lower y, right, upper y
    const bool zoomed = m_diagram->Model().ZoomPercent() > 100;
    const auto value = [](int units) { return wxString::Format("%.2f", double(units) / kScale); };
    const wxSize label = dc.GetTextExtent("0.00");
    // Zoomed in, the ends of the axes keep half a label free for the corner values.
    const int xEnd = d.right - (zoomed ? label.x / 2 : 0);
    const int yTop = d.top + (zoomed ? label.y / 2 : 0), yBottom = d.bottom - (zoomed ? label.y / 2 : 0);
    const int below = d.bottom + 20 - label.y / 2;
    int previousEnd = INT_MIN / 2;
    for (int t = 0; t <= kScale; t += kScale / 10) {
        if (t < visible.left || t > visible.right) continue;
        const wxString text = value(t);
        const int w = dc.GetTextExtent(text).x;
        const int x = d.left + m_diagram->DiagramToClient(t, 1, 0) - w / 2;
        if (x < previousEnd + 5 || x + w > xEnd) continue;
        dc.DrawText(text, x, below);
        previousEnd = x + w;
    }
    int previousTop = INT_MAX / 2;
    for (int t = 0; t <= kScale; t += kScale / 10) {
        if (t < visible.top || t > visible.bottom) continue;
        const wxString text = value(t);
        const wxSize extent = dc.GetTextExtent(text);
        const int centre = d.top + m_diagram->DiagramToClient(t, 1, 1);
        const int y = centre - extent.y / 2;
        // upwards from the lowest value: each keeps clear of the one below it
        if (centre < yTop || centre > yBottom || y + extent.y + 2 > previousTop) continue;
        dc.DrawText(text, d.left - 5 - extent.x, y);
        previousTop = y;
    }
    if (!zoomed) return;
    const auto down = [](int units) { return units / 10 * 10; };
    const wxString left = value(down(visible.left)), right = value(down(visible.right));
    const wxString bottom = value(down(visible.top)), top = value(down(visible.bottom));
    dc.DrawText(left, d.left, below);
    dc.DrawText(right, d.right - dc.GetTextExtent(right).x, below);
    dc.DrawText(top, d.left - 5 - dc.GetTextExtent(top).x, d.top);
    dc.DrawText(bottom, d.left - 5 - dc.GetTextExtent(bottom).x, d.bottom - dc.GetTextExtent(bottom).y);
}

void CImgViewDlg::DrawRulers(wxDC& dc) {
    const PseudoColorViewState& state = m_picture->State();
    ObservationRulers::View view;
    view.picture = m_geometry.picture;
    view.imageWidth = state.PictureSize();
    view.span = state.VisibleSpan();
    view.originX = m_settings->originX;
    view.originY = m_settings->originY;
    view.zoomPercent = m_settings->zoom;
    if (state.GetVisibleImageRect(view.visible) != 0) return;
    // the labels follow the text resolution where that is above the one the panel was laid out at
    // nine pixels at 96 dpi: seven leave the digits unreadable; labels that would touch are left out
    dc.SetFont(UiFont::Make(UiLanguage::English, -9, std::max(m_services.dpi, TextDpi(this))));
    const wxSize label = dc.GetTextExtent("999");
    view.labelWidth = label.x;
    view.labelHeight = label.y;
    const ObservationRulers::Marks marks = ObservationRulers::Compute(view);
    dc.SetPen(wxPen(kText, 1));
    for (const ObservationRulers::Tick& t : marks.ticks)
        dc.DrawLine(t.x1, t.y1, t.x2, t.y2);
    dc.SetTextForeground(kText);
    for (const ObservationRulers::Label& l : marks.labels) {
        const wxString text = wxString::Format("%d", l.value);
        const wxSize extent = dc.GetTextExtent(text);
        int x = l.x, y = l.y;
        if (l.anchor == ObservationRulers::Anchor::BottomLeft) y -= extent.y;
        if (l.anchor == ObservationRulers::Anchor::TopRight) x -= extent.x;
        dc.DrawText(text, x, y);
    }
}

void CImgViewDlg::DrawScaleLabels(wxDC& dc) {
    const ObservationPanelGeometry& g = m_geometry;
    const ViewDisplaySettings& s = *m_settings;
    const DataOutputSettings output = Output();
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_services.dpi));
    dc.SetTextForeground(kText);
    const int x = g.colorBar.right + 1;
    const wxString upper =
        wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), s.upperLimit, output));
    const wxString lower =
        wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), s.lowerLimit, output));
    dc.DrawText(upper, x, g.colorBar.top - 7);
    dc.DrawText(lower, x, g.colorBar.bottom - 7);
    const int upperBottom = g.colorBar.top - 7 + dc.GetTextExtent(upper).y;
    const int count = s.tones > 0 ? s.tones : 256;
    const std::vector<double> fractions = ScaleRange::LabelFractions(count);
    const bool optional = ScaleRange::HasOptionalEighth(count);
    const int height = g.colorBar.Height();
    m_lastLabel = true;
    for (std::size_t k = 0; k < fractions.size(); ++k) {
        const int top = static_cast<int>(std::lround(g.colorBar.bottom - fractions[k] * height)) - 7;
        if (optional && k == 7 && top <= upperBottom) {
            m_lastLabel = false;
            break;
        }
        const float value =
            float(double(s.lowerLimit) + (double(s.upperLimit) - double(s.lowerLimit)) * fractions[k]);
        dc.DrawText(wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), value, output)), x, top);
    }
}

void CImgViewDlg::DrawReadoutText(wxDC& dc) {
    const ViewDisplaySettings& s = *m_settings;
    if (!m_dataShown || s.cursorX < 0 || s.cursorY < 0) return;
    const int y = m_geometry.lowerEdit.bottom;
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_services.dpi));
    dc.SetTextForeground(kText);
    const std::string text = ReadoutText();
    if (!text.empty()) dc.DrawText(wxString::FromUTF8(text), 0, y + 19);
}

std::string CImgViewDlg::ReadoutText() const {
    const ViewDisplaySettings& s = *m_settings;
    if (!m_dataShown) return {};
    // The tool tip's form: a sentinel pixel reads "----", never its stored number.
    std::string text;
    FormatPixelValueText(s.cursorX, s.cursorY, s.cursorValue, text, s.quantity, Output());
    return text;
}

int CImgViewDlg::DrawCrossSectionScales(wxDC& dc) {
    const LayoutRect& h = m_geometry.horizontalSection;
    const LayoutRect& v = m_geometry.verticalSection;
    // the shadows first: the numbers lie partly over them
    if (m_shadows) {
        DrawShadowFrame(dc, h.left, h.top, h.right, h.bottom);
        DrawShadowFrame(dc, v.left, v.top, v.right, v.bottom);
    }
    // the size of the scale's labels: smaller digits, rotated, are not readable
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_services.dpi));
    dc.SetTextForeground(kText);
    const int height = dc.GetTextExtent("0").y;
    PixelRect visible{};
    // the frame below keeps a pixel clear of the numbers
    if (!m_dataShown || m_picture->State().GetVisibleImageRect(visible) != 0) return height + 2;
    const ViewDisplaySettings& s = *m_settings;
    const auto number = [](int value) { return wxString::Format("%d", value); };
    const auto limit = [&](float value) { return number(int(std::trunc(double(value) + 0.5))); };
    // Below the horizontal graph its first and last column; its limits, reading upwards, in the
    // margin to its left, the lower one ending at the graph's bottom, the upper one starting at its top.
    const wxString first = number(visible.left), last = number(visible.right);
    dc.DrawText(first, h.left, h.bottom + 1);
    dc.DrawText(last, h.right - dc.GetTextExtent(last).x, h.bottom + 1);
    const int margin = std::max(h.left - 2 - height, 0);
    const wxString lower = limit(s.lowerLimit), upper = limit(s.upperLimit);
    dc.DrawRotatedText(lower, margin, h.bottom, 90);
    dc.DrawRotatedText(upper, margin, h.top + dc.GetTextExtent(upper).x, 90);
    // The vertical graph turned: its first and last row right of it, its limits below it, the lower
    // one at its right edge (the values grow leftwards).
    const wxString top = number(visible.top), bottom = number(visible.bottom);
    dc.DrawRotatedText(top, v.right + 1, v.top + dc.GetTextExtent(top).x, 90);
    dc.DrawRotatedText(bottom, v.right + 1, v.bottom, 90);
    const int below = v.bottom + 2;
    dc.DrawRotatedText(lower, v.right - height, below + dc.GetTextExtent(lower).x, 90);
    dc.DrawRotatedText(upper, v.left, below + dc.GetTextExtent(upper).x, 90);
    return height + 2;
}

int CImgViewDlg::CopyViewToClipboard(int atPoint) {
    if (m_imageSize <= 0 && !m_dataShown) return 4;
    const bool white = Output().imageCopy != 1;
    const ObservationPanelGeometry& g = m_geometry;
    const bool diagramPart = m_settings->viewMode == 3 &&
                             !(atPoint != 0 && m_menuPoint.x >= 0 && m_menuPoint.x < g.regionList.left - 6);
    wxBusyCursor wait;
    const wxImage image = diagramPart ? ChromaticityCopy(white) : ImageCopy(white);
    if (!image.IsOk()) return 4;
    wxClipboardLocker locker;
    if (!locker) return 4;
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image))) ? 0 : 4;
}

wxImage CImgViewDlg::ImageCopy(bool white) {
    const ObservationPanelGeometry& g = m_geometry;
    constexpr int kTitle = 20; // the quantity's caption above the picture
    int textHeight = 0;
    {
        wxBitmap probe(1, 1);
        wxMemoryDC dc(probe);
        dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_services.dpi));
        textHeight = dc.GetTextExtent("X:0").y;
    }
    const int readoutBottom = g.lowerEdit.bottom + 19 + textHeight;
    const int w = g.slider.left - 1, h = readoutBottom + kTitle + 20;
    if (w <= 0 || h <= 0) return {};
    // The panel's frames, labels and readout without its pictures: what becomes ink on a white page.
    wxBitmap ink(w, h, 24);
    {
        wxMemoryDC dc(ink);
        dc.SetBackground(wxBrush(kPanel));
        dc.Clear();
        wxFont title = UiFont::Make(UiLanguage::English, -12, m_services.dpi);
        title.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetFont(title);
        dc.SetTextForeground(kText);
        const unsigned quantity = unsigned(std::clamp(int(m_settings->quantity), 0, 14));
        const wxString caption = wxString::FromUTF8(Text(ObservationListTexts::kQuantityCaptions[quantity]));
        const wxSize extent = dc.GetTextExtent(caption);
        dc.DrawText(caption, w - 5 - extent.x, (kTitle - extent.y) / 2);
        dc.SetDeviceOrigin(0, kTitle);
        m_shadows = !white;
        PaintTo(dc);
        m_shadows = true;
    }
    // The pictures, each where the panel shows it, moved down by the caption's band.
    std::vector<wxRect> pictures;
    wxBitmap composed = ink.GetSubBitmap(wxRect(0, 0, w, h));
    {
        wxMemoryDC dc(composed);
        const auto place = [&](const wxBitmap& picture, const LayoutRect& r) {
            if (!picture.IsOk()) return;
            const wxRect at(r.left, r.top + kTitle, picture.GetWidth(), picture.GetHeight());
            dc.DrawBitmap(picture, at.GetPosition());
            pictures.push_back(at);
        };
        place(m_picture->RenderBitmap(), g.picture);
        if (m_dataShown && m_colorBar->IsShown()) {
            wxBitmap bar(m_colorBar->GetSize());
            {
                wxMemoryDC bdc(bar);
                m_colorBar->PaintTo(bdc);
            }
            place(bar, g.colorBar);
        }
        if (m_settings->viewMode == 1) {
            place(m_horizontalSection->RenderBitmap(), g.horizontalSection);
            place(m_verticalSection->RenderBitmap(), g.verticalSection);
        }
    }
    const wxImage out = composed.ConvertToImage();
    return white ? OnWhitePage(out, ink.ConvertToImage(), pictures) : out;
}

wxImage CImgViewDlg::ChromaticityCopy(bool white) {
    const ObservationPanelGeometry& g = m_geometry;
    const wxBitmap diagram = m_diagram->RenderBitmap();
    if (!diagram.IsOk()) return {};
    // the diagram with equal margins left, right and below, its title in the top margin
    const int margin = g.diagram.left - g.regionList.left;
    const wxRect at(margin, g.diagram.top, diagram.GetWidth(), diagram.GetHeight());
    // the axis values below the diagram need their room even when the side margin is narrow
    const int w = at.GetRight() + 1 + margin, h = at.GetBottom() + 1 + std::max(margin, 20 + 20);
    if (margin < 0 || w <= 0 || h <= 0) return {};
    wxBitmap ink(w, h, 24);
    {
        wxMemoryDC dc(ink);
        dc.SetBackground(wxBrush(kPanel));
        dc.Clear();
        DrawChromaticityCaptions(dc, LayoutRect::At(at.x, at.y, at.width, at.height), !white);
    }
    wxBitmap composed = ink.GetSubBitmap(wxRect(0, 0, w, h));
    {
        wxMemoryDC dc(composed);
        dc.DrawBitmap(diagram, at.GetPosition());
    }
    const wxImage out = composed.ConvertToImage();
    return white ? OnWhitePage(out, ink.ConvertToImage(), {at}) : out;
}

// Exports, menus and keys -----------------------------------------------------------------------------

int CImgViewDlg::ExportValues(const std::filesystem::path* file, int selection, bool clipboard, bool csv) {
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    TextExportJob job;
    const ColorImageExport adapter(*image);
    if (const int code = FillExportJob(job, selection, *m_settings, *image, adapter,
                                       [this](PixelRect& r) { return GetVisibleImageRect(r); });
        code != 0)
        return code;
    const DisplayItemLists lists = m_services.itemLists ? m_services.itemLists() : DisplayItemLists{};
    const auto texts = [this](unsigned id) { return m_services.text ? m_services.text(id) : std::nullopt; };
    wxBusyCursor wait;
    return ExportJobText(job, *image, Output(), lists, texts,
                         clipboard ? ValueExportTarget::PutOnClipboard : ClipboardWriter{}, file, csv);
}

namespace {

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
            const int bitmap = node.command == cmd::PanelEditDataSettings ? 0
                               : node.command == cmd::PanelEditEvaluation ? 1
                               : node.command == cmd::PanelGraphSettings  ? 2
                               : node.command == cmd::PanelCopyView       ? 3
                                                                          : -1;
            if (bitmap >= 0 && bitmaps[bitmap].IsOk()) item->SetBitmap(bitmaps[bitmap]);
            menu.Append(item);
            const bool editCommand =
                node.command == cmd::PanelEditEvaluation || node.command == cmd::PanelEditDataSettings;
            item->Enable(data && (!editCommand || editing));
        }
    }
}

} // namespace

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
    const auto fileExport = [this](int selection) {
        const std::filesystem::path file = ValueExportTarget::ChooseFile(
            nullptr, Text(res::IDS_EXPORT_EXTENSION), Text(res::IDS_EXPORT_FILTER), m_services.exportFolder,
            m_services.chooseFile);
        if (file.empty()) return 0;
        const int code = ExportValues(&file, selection, false, IsCsvFileName(file));
        Refresh(false);
        return code;
    };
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
        return ExportValues(nullptr, command - cmd::PanelCopyWholeImage, true, false);
    case cmd::PanelSaveWholeImage:
    case cmd::PanelSaveRanges:
    case cmd::PanelSaveVisibleArea:
    case cmd::PanelSaveRangeStatistics:
        return fileExport(command - cmd::PanelSaveWholeImage);
    case cmd::PanelCopyCrossSections:
        return ExportValues(nullptr, 4, true, false);
    case cmd::PanelSaveCrossSections:
        return fileExport(4);
    case cmd::PanelCopySpots:
        return ExportValues(nullptr, 5, true, false);
    case cmd::PanelSaveSpots:
        return fileExport(5);
    case cmd::PanelCopyView:
        return CopyViewToClipboard(1);
    case cmd::PanelGraphSettings: {
        if (!m_services.runGraphSettings) return 0;
        const auto code = m_services.runGraphSettings();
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
    const wxPoint point = ScreenToClient(event.GetPosition());
    m_menuPoint = point;
    if (!m_enabled || (wxGetKeyState(WXK_SHIFT) && wxGetKeyState(WXK_CONTROL))) return;
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    if (!menu) return;
    const int command = GetPopupMenuSelectionFromUser(*menu, point);
    if (command != wxID_NONE) ShowCode(RunCommand(CommandFromMenuItem(command)));
}

void CImgViewDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE || key == WXK_CANCEL) return;
    if (key == WXK_TAB) {
        MoveFocus(event.ShiftDown());
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        wxWindow* focus = FindFocus();
        if (focus == m_upperEdit->TextCtrl()) CommitLimitEdit(true);
        if (focus == m_lowerEdit->TextCtrl()) CommitLimitEdit(false);
        return;
    }
    event.Skip();
}

int CImgViewDlg::MoveFocus(bool previous) {
    wxWindow* focus = FindFocus();
    const auto leave = [this](bool back) {
        if (m_services.post) m_services.post(back ? OBS_FOCUS_TOOLBAR_PREVIOUS : OBS_FOCUS_TOOLBAR_NEXT, 1);
        return 0;
    };
    const auto inside = [](wxWindow* w, wxWindow* parent) {
        for (; w != nullptr; w = w->GetParent())
            if (w == parent) return true;
        return false;
    };
    if (inside(focus, m_spotTabs) && !previous) {
        m_resultList->SetFocus();
        return 0;
    }
    if (inside(focus, m_resultList)) {
        if (!previous) return leave(false);
        m_spotTabs->SetFocus();
        return 0;
    }
    if (inside(focus, m_regionList)) {
        if (!previous) return leave(false);
        m_lowerEdit->TextCtrl()->SetFocus();
        return 0;
    }
    // Tab stops in order: limit edits, then the list of the view mode.
    std::vector<wxWindow*> stops{m_upperEdit->TextCtrl(), m_lowerEdit->TextCtrl()};
    if (m_regionList->IsShown()) stops.push_back(m_regionList);
    if (m_spotTabs->IsShown()) stops.push_back(m_spotTabs);
    std::vector<wxWindow*> usable;
    for (wxWindow* w : stops)
        if (w->IsShownOnScreen() && w->IsEnabled()) usable.push_back(w);
    if (usable.empty()) return leave(previous);
    auto at = std::find_if(usable.begin(), usable.end(), [&](wxWindow* w) { return inside(focus, w); });
    if (at == usable.end()) {
        (previous ? usable.back() : usable.front())->SetFocus();
        return 0;
    }
    if (!previous && at + 1 == usable.end()) return leave(false);
    if (previous && at == usable.begin()) return leave(true);
    (previous ? *(at - 1) : *(at + 1))->SetFocus();
    return 0;
}

} // namespace zy
