#include "app/views/window/CObservationTabToolbarDlg.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyTab.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UiFont.h"
#include "app/views/ViewDisplaySettings.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace zy {

namespace {

struct ButtonRow {
    int id;
    unsigned normal, pressed, hover, disabled;
    int tooltip;
    int separatorBefore; // 0 none
};

// The tool row, left to right.
const ButtonRow kButtons[] = {
    {ObservationToolState::ButtonPointer, 3113, 3115, 3114, 3112, res::IDS_TIP_POINTER, 0},
    {ObservationToolState::ButtonGrid, 3097, 3099, 3098, 3096, res::IDS_TIP_GRID, 574},
    {ObservationToolState::ButtonZoomIn, 3137, 3139, 3138, 3136, res::IDS_TIP_ZOOM_IN, 575},
    {ObservationToolState::ButtonZoomOut, 3141, 3143, 3142, 3140, res::IDS_TIP_ZOOM_OUT, 0},
    {ObservationToolState::ButtonZoom100, 3089, 3091, 3090, 3088, res::IDS_TIP_ZOOM_100, 0},
    {ObservationToolState::ButtonPan, 3105, 3107, 3106, 3104, res::IDS_TIP_PAN, 0},
    {ObservationToolState::ListExport, 3029, 3031, 3030, 3028, res::IDS_TIP_EXPORT, 576},
    {ObservationToolState::ButtonCopy, 3033, 3035, 3034, 3032, res::IDS_TIP_COPY_VIEW, 0},
    {ObservationToolState::ButtonGraphSettings, 3093, 3095, 3094, 3092, res::IDS_TIP_GRAPH_SETTINGS, 577},
    {ObservationToolState::ButtonGrey, 3013, 3015, 3014, 3012, res::IDS_TIP_GRAY, 668},
    {ObservationToolState::ListRegion, 3017, 3019, 3018, 3016, res::IDS_TIP_REGION, 0},
    {ObservationToolState::ButtonContours, 3025, 3027, 3026, 3024, res::IDS_TIP_CONTOURS, 669},
    {ObservationToolState::ButtonPointMark, 3101, 3103, 3102, 3100, res::IDS_TIP_POINT_MARK, 0},
    {ObservationToolState::ButtonTwoPoint, 3049, 3051, 3050, 3048, res::IDS_TIP_TWO_POINT, 0},
    {ObservationToolState::ButtonColorShift, 3021, 3023, 3022, 3020, res::IDS_TIP_COLOR_SHIFT, 0},
    {ObservationToolState::ButtonEvaluation, 3077, 3079, 3078, 3076, res::IDS_TIP_EVALUATION, 674},
    {ObservationToolState::ButtonDiagramSpots, 3117, 3119, 3118, 3116, res::IDS_TIP_DIAGRAM_SPOTS, 0},
    {ObservationToolState::ButtonChromaticitySelection, 3009, 3011, 3010, 3008,
     res::IDS_TIP_CHROMATICITY_SELECTION, 0},
};

struct TabRow {
    int id;
    int text;
    unsigned icons[3]; // normal, selected, disabled
};
const TabRow kTabs[] = {
    {ObservationToolState::TabPseudoColor, res::IDS_TAB_PSEUDO_COLOR, {3209, 3210, 3208}},
    {ObservationToolState::TabSpot, res::IDS_TAB_SPOT, {3212, 3213, 3211}},
    {ObservationToolState::TabCrossSection, res::IDS_TAB_CROSS_SECTION, {3203, 3204, 3202}},
    {ObservationToolState::TabChromaticity, res::IDS_TAB_CHROMATICITY, {3200, 3201, 3199}},
};

const int kQuantityNames[] = {res::IDS_QUANTITY_X,
                              res::IDS_QUANTITY_Y,
                              res::IDS_QUANTITY_Z,
                              res::IDS_QUANTITY_LV,
                              res::IDS_QUANTITY_SMALL_X,
                              res::IDS_QUANTITY_SMALL_Y,
                              res::IDS_QUANTITY_U,
                              res::IDS_QUANTITY_V,
                              res::IDS_QUANTITY_T,
                              res::IDS_QUANTITY_DUV,
                              0,
                              0,
                              res::IDS_QUANTITY_DOMINANT,
                              res::IDS_QUANTITY_PURITY,
                              res::IDS_QUANTITY_EV};
const int kExportNames[] = {res::IDS_EXPORT_WHOLE_IMAGE,    res::IDS_EXPORT_RANGES,
                            res::IDS_EXPORT_VISIBLE_AREA,   res::IDS_EXPORT_RANGE_STATISTICS,
                            res::IDS_EXPORT_CROSS_SECTIONS, res::IDS_EXPORT_SPOT_RESULTS};

} // namespace

CObservationTabToolbarDlg::CObservationTabToolbarDlg(wxWindow* parent, ViewDisplaySettings* settings,
                                                     Services services)
    : wxPanel(parent, 232, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_settings(settings), m_services(std::move(services)), m_state(settings) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(UiFont::Make(m_services.language, 12, FromDIP(96), false));
    // The state pictures and the icon's place follow the language: English tabs are wider.
    const bool english = m_services.language == UiLanguage::English;
    for (const TabRow& row : kTabs) {
        auto* tab = new CZyTab(this, row.id, wxString::FromUTF8(Text(row.text)));
        tab->SetFont(GetFont());
        tab->LoadIconImages(english ? 2 : 10, row.icons[0], row.icons[1], row.icons[2]);
        if (english)
            tab->LoadImages(3322, 3324, 3323, 3321);
        else
            tab->LoadImages(3215, 3217, 3216, 3214);
        // the caption's font grows with the screen's resolution, the tab with it
        tab->ScalePictures(TextDpi(this));
        // Space on a tab switches the view mode like a click
        tab->SetNotify(this, row.id);
        m_tabs[row.id] = tab;
    }
    m_background.LoadImages(3333, 3333);
    m_textDpi = TextDpi(this);
    for (const ButtonRow& row : kButtons) {
        if (row.separatorBefore != 0) {
            auto* separator = new wxWindow(this, row.separatorBefore, wxDefaultPosition, wxSize(1, 30));
            separator->SetBackgroundColour(wxColour(0x99, 0x99, 0x99));
            m_separators[row.separatorBefore] = separator;
        }
        CZyButton* button = nullptr;
        if (row.id == ObservationToolState::ListExport || row.id == ObservationToolState::ListRegion) {
            // the two lists open their items below themselves; the region list marks its choice
            auto* list = new CZyDList(this, row.id);
            list->LoadImages(row.id == ObservationToolState::ListRegion, row.normal, row.pressed, row.hover,
                             row.disabled);
            list->SetNotify(this, row.id);
            button = list;
        } else {
            button = new CZyButton(this, row.id);
            button->LoadImages(row.normal, row.pressed, row.hover, row.disabled, false);
        }
        button->ScalePictures(m_textDpi);
        button->SetToolTip(wxString::FromUTF8(Text(row.tooltip)));
        m_buttons[row.id] = button;
    }
    m_quantity = new CZyCMBox();
    m_quantity->Create(this, ObservationToolState::ComboQuantity, wxDefaultPosition,
                       wxSize(150 * m_textDpi / 96, std::max(22, GetCharHeight() + 8)), wxArrayString(),
                       wxCB_READONLY);
    m_quantity->LoadImages(0);
    for (int quantity : ObservationToolState::OfferedQuantities())
        m_quantity->Append(wxString::FromUTF8(Text(kQuantityNames[quantity])),
                           reinterpret_cast<void*>(static_cast<std::intptr_t>(quantity)));
    int widest = 0;
    for (unsigned i = 0; i < m_quantity->GetCount(); ++i)
        widest = std::max(widest, m_quantity->GetTextExtent(m_quantity->GetString(i)).x);
    // wide enough for the longest quantity name beside the drop button
    m_quantity->SetSize(wxSize(std::max(150 * m_textDpi / 96, widest + m_quantity->GetSize().y + 16), -1));
    m_quantityWidth = m_quantity->GetSize().x;
    SelectStoredChoices();

    Bind(wxEVT_BUTTON, &CObservationTabToolbarDlg::OnButton, this);
    Bind(EVT_ZY_DLIST_SELECT, &CObservationTabToolbarDlg::OnListChoice, this);
    m_quantity->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        ObservationToolState::Inputs inputs;
        // the item the list chose: the box looks its text up again without regard to case, and
        // "x" or "y" came back as "X" or "Y"
        const int selection = event.GetInt() >= 0 ? event.GetInt() : m_quantity->GetSelection();
        if (selection != wxNOT_FOUND && selection != m_quantity->GetSelection())
            m_quantity->SetSelection(selection);
        if (selection != wxNOT_FOUND)
            inputs.quantitySelection =
                static_cast<int>(reinterpret_cast<std::intptr_t>(m_quantity->GetClientData(selection)));
        RunAction(19, inputs);
    });
    // A limit refused by the click that takes the keyboard to the box is told before the box's list
    // opens, and the list stays shut: once open it would keep the keys and the choice behind the box.
    const auto pressOnQuantity = [](wxMouseEvent& event) {
        if (!FocusCommit::TellRefusal()) event.Skip();
    };
    m_quantity->Bind(wxEVT_LEFT_DOWN, pressOnQuantity);
    m_quantity->Bind(wxEVT_LEFT_DCLICK, pressOnQuantity);
    Bind(wxEVT_PAINT, &CObservationTabToolbarDlg::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &CObservationTabToolbarDlg::OnCharHook, this);
    // The strip's control ids are small numbers that the main window reads as shifted command ids
    // (the export list's 122 as an always-enabled command): the strip's own enabling answers their
    // update events, which would otherwise enable a control of a strip without data.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        if (Control(event.GetId()) == nullptr) {
            event.Skip();
            return;
        }
        event.Enable(m_state.IsControlEnabled(event.GetId()));
    });
    // The strip starts disabled until the view has data.
    m_state.UpdateEnabling(false);
    UpdateLooks();
}

std::string CObservationTabToolbarDlg::Text(int id) const {
    return m_services.text ? m_services.text(id) : std::string();
}

wxWindow* CObservationTabToolbarDlg::Control(int id) const {
    if (auto it = m_tabs.find(id); it != m_tabs.end()) return it->second;
    if (auto it = m_buttons.find(id); it != m_buttons.end()) return it->second;
    if (id == ObservationToolState::ComboQuantity) return m_quantity;
    return nullptr;
}

void CObservationTabToolbarDlg::LayoutControls() {
    int x = 0;
    int tabBottom = 0;
    for (const TabRow& row : kTabs) {
        CZyTab* tab = m_tabs[row.id];
        tab->SetPosition(wxPoint(x, 0));
        x += tab->GetSize().x;
        tabBottom = std::max(tabBottom, tab->GetSize().y);
    }
    const auto scaled = [this](int pixels) { return pixels * m_textDpi / 96; };
    const int top = tabBottom + scaled(7);
    x = scaled(7);
    int height = 0;
    bool first = true;
    for (const ButtonRow& row : kButtons) {
        CZyButton* button = m_buttons[row.id];
        if (row.separatorBefore != 0) {
            wxWindow* separator = m_separators[row.separatorBefore];
            const bool shown = m_state.IsControlShown(row.separatorBefore);
            separator->Show(shown);
            if (shown) {
                separator->SetSize(x + scaled(1), top, 1, std::max(height, scaled(30)));
                x += scaled(4);
            }
        }
        if (!button->IsShown()) continue;
        if (!first) x += scaled(1);
        button->SetPosition(wxPoint(x, top));
        x += button->GetSize().x;
        height = std::max(height, button->GetSize().y);
        first = false;
    }
    const wxSize combo = m_quantity->GetSize();
    const int comboLeft = x + scaled(12);
    int comboWidth = m_quantityWidth;
    if (m_fitWidth > 0 && comboLeft + comboWidth + scaled(8) > m_fitWidth) {
        // the drop button and a short name ("Lv", "Ev") stay; a longer name is cut, never the button
        const int least = combo.y + m_quantity->GetTextExtent("Lv").x + scaled(24);
        comboWidth = std::max(least, m_fitWidth - comboLeft - scaled(8));
    }
    m_quantity->SetSize(comboLeft, top + (height - combo.y) / 2, std::min(comboWidth, m_quantityWidth),
                        combo.y);
    const int stripHeight = top + height + scaled(5);
    SetMinSize(wxSize(-1, stripHeight));
    SetSize(wxSize(GetSize().x, stripHeight));
    Refresh(false);
}

void CObservationTabToolbarDlg::UpdateLooks() {
    for (auto& [id, tab] : m_tabs) {
        tab->SetSelected(m_state.IsLatched(id));
        tab->Enable(m_state.IsControlEnabled(id));
    }
    for (auto& [id, button] : m_buttons) {
        button->Show(m_state.IsControlShown(id));
        button->Enable(m_state.IsControlEnabled(id));
        button->SetPressed(m_state.IsLatched(id));
        button->Refresh(false);
    }
    m_quantity->Enable(m_state.IsControlEnabled(ObservationToolState::ComboQuantity));
    FillLists();
    LayoutControls();
}

void CObservationTabToolbarDlg::FitToWidth(int width) {
    if (width == m_fitWidth) return;
    m_fitWidth = width;
    LayoutControls();
}

int CObservationTabToolbarDlg::Run(const ObservationToolState::Outcome& outcome) {
    int code = outcome.result;
    for (const ObservationCommand& command : outcome.posts)
        if (!m_services.post || !m_services.post(command.operation, command.value)) {
            code = 1;
            break;
        }
    if (outcome.store && m_services.store)
        if (const int stored = m_services.store(); stored != 0 && code == 0) code = stored;
    if (outcome.editEvaluationCondition && m_services.editEvaluationCondition) {
        wxBusyCursor wait;
        m_services.editEvaluationCondition();
    }
    if (outcome.openGraphSettings && m_services.runGraphSettings)
        if (const auto reason = m_services.runGraphSettings())
            code = Run(m_state.GraphSettingsAccepted(*reason, m_services.send));
    UpdateLooks();
    return code;
}

bool CObservationTabToolbarDlg::RefusalTold() {
    // While a refusal is told the strip shows what holds: the wheel over the quantity box has chosen
    // an item, the region list a row, and neither is applied unless the command runs.
    const int chosenQuantity = m_quantity->GetSelection();
    const int chosenRegion = m_regionSelection;
    SelectStoredChoices();
    if (FocusCommit::TellRefusal()) {
        UpdateLooks();
        return true;
    }
    if (m_quantity->GetSelection() != chosenQuantity) m_quantity->SetSelection(chosenQuantity);
    m_regionSelection = chosenRegion;
    return false;
}

void CObservationTabToolbarDlg::RunAction(int action, const ObservationToolState::Inputs& inputs) {
    // the panel's limit being typed is taken before the strip changes what the view shows; refused,
    // it is told before the command opens anything, and the command does not run
    if (RefusalTold()) return;
    m_state.SetParentPresent(static_cast<bool>(m_services.post));
    const int code = Run(m_state.DoAction(action, inputs));
    if (code != 0 && code != 6 && m_services.showError) m_services.showError(code);
}

int CObservationTabToolbarDlg::DoAction(int action) {
    m_state.SetParentPresent(static_cast<bool>(m_services.post));
    ObservationToolState::Inputs inputs;
    inputs.regionSelection = m_regionSelection;
    return Run(m_state.DoAction(action, inputs));
}

void CObservationTabToolbarDlg::FillLists() {
    // the export list offers the view mode's entries; refilled only when they change
    const std::vector<int> entries = ObservationToolState::ExportEntries(m_settings->viewMode);
    if (entries != m_exportEntries) {
        m_exportEntries = entries;
        auto* list = static_cast<CZyDList*>(m_buttons[ObservationToolState::ListExport]);
        list->RemoveAllItems();
        for (int entry : entries)
            list->AddItem(Text(kExportNames[entry]));
        list->SetSelection(-1);
    }
    auto* regions = static_cast<CZyDList*>(m_buttons[ObservationToolState::ListRegion]);
    if (regions->Model().Items().empty())
        for (int mode = 0; mode < 3; ++mode)
            regions->AddItem(Text(kExportNames[mode]));
    regions->SetSelection(m_regionSelection);
}

void CObservationTabToolbarDlg::OnListChoice(wxCommandEvent& event) {
    auto* list = dynamic_cast<CZyDList*>(event.GetEventObject());
    if (list == nullptr) return;
    ObservationToolState::Inputs inputs;
    if (event.GetInt() == ObservationToolState::ListExport) {
        // a command menu: no selection stays
        inputs.exportSelection = list->GetSelection();
        list->SetSelection(-1);
        RunAction(6, inputs);
    } else if (event.GetInt() == ObservationToolState::ListRegion) {
        m_regionSelection = list->GetSelection();
        inputs.regionSelection = m_regionSelection;
        RunAction(10, inputs);
    }
}

void CObservationTabToolbarDlg::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (const int mode = ObservationToolState::ViewModeOfTab(id); mode >= 0) {
        // the press took the keyboard from a limit, and its refusal may still wait for the release
        // and the press handled together (a quick click, a busy machine): told first, the view stays
        if (!RefusalTold()) SelectViewMode(mode);
        return;
    }
    const int action = ObservationToolState::ActionOfControl(id);
    if (action < 0) return;
    RunAction(action, {});
    if (id == ObservationToolState::ButtonZoom100 && m_services.post) m_services.post(OBS_ENABLE_TOOLBAR, 1);
}

int CObservationTabToolbarDlg::SelectViewMode(int mode) {
    m_state.SetParentPresent(static_cast<bool>(m_services.post));
    const int code = Run(m_state.SelectViewMode(mode, m_services.applyViewMode));
    if (code != 0 && code != 6 && m_services.showError) m_services.showError(code);
    return code;
}

void CObservationTabToolbarDlg::SetEvaluationConditionFlag(int flag) {
    m_state.SetEvaluationConditionFlag(flag);
    UpdateLooks();
}

void CObservationTabToolbarDlg::UpdateEnabling(bool enable) {
    m_state.UpdateEnabling(enable);
    UpdateLooks();
}

void CObservationTabToolbarDlg::SelectStoredChoices() {
    int selection = wxNOT_FOUND;
    for (unsigned i = 0; i < m_quantity->GetCount(); ++i)
        if (reinterpret_cast<std::intptr_t>(m_quantity->GetClientData(i)) == m_settings->quantity)
            selection = static_cast<int>(i);
    if (selection != m_quantity->GetSelection()) m_quantity->SetSelection(selection);
    m_regionSelection =
        m_settings->regionMode >= 0 && m_settings->regionMode <= 2 ? m_settings->regionMode : 0;
}

void CObservationTabToolbarDlg::SyncToggleLooks() {
    // Settings taken afresh (a project read after the strip was made) bring their own quantity and
    // region: the box and the list show them, not the ones the strip was made with.
    SelectStoredChoices();
    m_state.SyncToggleLooks();
    UpdateLooks();
}

void CObservationTabToolbarDlg::ReleaseTools() {
    m_state.ReleaseTools();
    UpdateLooks();
}

std::vector<wxWindow*> CObservationTabToolbarDlg::TabStops() const {
    std::vector<wxWindow*> stops;
    for (const TabRow& row : kTabs)
        stops.push_back(m_tabs.at(row.id));
    stops.push_back(m_quantity);
    return stops;
}

bool CObservationTabToolbarDlg::FocusEdge(bool last) {
    std::vector<wxWindow*> stops;
    for (wxWindow* w : TabStops())
        if (w->IsEnabled() && w->IsShownOnScreen())
            if (auto* tab = dynamic_cast<CZyTab*>(w); tab == nullptr || tab->IsCurrentTab())
                stops.push_back(w);
    if (stops.empty()) return false;
    (last ? stops.back() : stops.front())->SetFocus();
    return true;
}

int CObservationTabToolbarDlg::MoveFocus(bool previous) {
    // The strip's tab stops are the four tabs and the quantity box; of the tabs only the current one
    // is stepped onto, and leaving the strip hands the focus to the panel.
    const std::vector<wxWindow*> stops = TabStops();
    wxWindow* focus = FindFocus();
    wxWindow* first = stops.front();
    wxWindow* last = stops.back();
    const bool onTab =
        std::any_of(m_tabs.begin(), m_tabs.end(), [focus](const auto& t) { return t.second == focus; });
    if (focus == nullptr) {
        (previous ? last : first)->SetFocus();
        return 0;
    }
    if (onTab) {
        if (previous) {
            if (!(m_services.leaveView && m_services.leaveView(true)) && m_services.post)
                m_services.post(OBS_FOCUS_PANEL_PREVIOUS, 1);
        } else {
            m_quantity->SetFocus();
        }
        return 0;
    }
    if (focus == last && !previous) {
        if (m_services.post) m_services.post(OBS_FOCUS_PANEL_NEXT, 1);
        return 0;
    }
    if (focus == first && previous) {
        if (!(m_services.leaveView && m_services.leaveView(true)) && m_services.post)
            m_services.post(OBS_FOCUS_PANEL_PREVIOUS, 1);
        return 0;
    }
    const int count = static_cast<int>(stops.size());
    for (int step = 0; step < count; ++step) {
        wxWindow* w = stops[std::size_t(previous ? count - 1 - step : step)];
        if (w == focus || !w->IsEnabled() || !w->IsShown()) continue;
        if (auto* tab = dynamic_cast<CZyTab*>(w); tab != nullptr && !tab->IsCurrentTab()) continue;
        w->SetFocus();
        return 0;
    }
    return 0;
}

void CObservationTabToolbarDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // The quantity box's open list takes Return (its choice) and Escape (closes it).
    if (m_quantity->IsPopupShown()) {
        if (key == WXK_ESCAPE)
            m_quantity->Dismiss();
        else
            event.Skip();
        return;
    }
    switch (key) {
    case WXK_ESCAPE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return; // the strip is no dialog to end
    case WXK_TAB:
        if (!event.ControlDown() && !event.AltDown()) {
            MoveFocus(event.ShiftDown());
            return;
        }
        break;
    case WXK_LEFT:
    case WXK_RIGHT: {
        // from a tab, the arrow goes to the neighbouring tab stop and switches the view mode to it
        wxWindow* focus = FindFocus();
        const std::vector<wxWindow*> stops = TabStops();
        const auto at = std::find(stops.begin(), stops.end(), focus);
        if (at == stops.end() || *at == m_quantity) break;
        const int count = static_cast<int>(stops.size());
        const int index = static_cast<int>(at - stops.begin());
        const int next = (index + (key == WXK_LEFT ? count - 1 : 1)) % count;
        if (auto* tab = dynamic_cast<CZyTab*>(stops[std::size_t(next)]); tab != nullptr && tab->IsEnabled()) {
            wxCommandEvent command(wxEVT_BUTTON, tab->GetId());
            command.SetEventObject(tab);
            ProcessWindowEvent(command);
            tab->SetFocus();
        }
        return;
    }
    default:
        break;
    }
    event.Skip();
}

wxRect CObservationTabToolbarDlg::TabBand() const {
    wxRect band;
    for (const auto& [id, tab] : m_tabs)
        band.Union(tab->GetRect());
    return wxRect(0, 0, band.GetRight() + 1, band.GetBottom() + 1);
}

void CObservationTabToolbarDlg::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    // around the tool row the strip is white; the tabs take their piece of the band at each paint
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
}

void CObservationTabToolbarDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxRect band = TabBand();
    const bool supplied = std::all_of(m_tabs.begin(), m_tabs.end(),
                                      [](const auto& t) { return t.second->BackgroundSupplied(); });
    // A capture repaints the tabs: only when the band changed, so that painting does not feed itself.
    if (band.width > 0 && band.height > 0 && (band != m_capturedBand || !supplied)) {
        m_capturedBand = band;
        // The main window's band picture behind the tabs; every tab takes its piece from the band's
        // start at its own phase of the band's 3-pixel pattern, so the skin lines up with it.
        wxBitmap picture(band.width + 3, band.height + 3);
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        m_background.Draw(wxRect(0, 0, band.width + 3, band.height + 3), memory);
        for (auto& [id, tab] : m_tabs) {
            const wxPoint at = tab->GetPosition();
            tab->CaptureBackground(memory, (at.x + 3) % 3, (band.y + 2) % 3);
        }
        memory.SelectObject(wxNullBitmap);
    }
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.DrawLine(band.GetRight() + 1, band.GetBottom(), client.x, band.GetBottom());
    dc.DrawLine(0, band.GetBottom() + 1, 0, client.y);
}

} // namespace zy
