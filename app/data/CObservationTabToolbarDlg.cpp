/*
 * Builds and drives the tool strip of a data view: view-mode tabs on top, below them a row of
 * picture buttons, two of which open lists, and a quantity box. A click or choice becomes an
 * action number with inputs for m_state, which decides the outcome; Run carries that out through
 * the callbacks in m_services, and UpdateLooks then copies the shown, enabled and latched answers
 * of m_state back to the controls. Static tables fix ids, pictures, texts and order, and maps
 * keyed by id find the controls made from them. The constructor must make every control before the
 * first UpdateLooks, because filling the lists and laying out use the map entries unchecked.
 */
#include "app/data/CObservationTabToolbarDlg.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyDList.h"
#include "app/controls/PngResource.h"
#include "app/controls/UiFont.h"
#include "app/views/ViewDisplaySettings.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>

namespace zy {

// One view-mode tab: its state picture, icon and text; a click is a wxEVT_BUTTON with its id.
class ObservationTab : public wxWindow {
public:
    // The array references make the compiler insist on exactly three icon ids and four state ids,
    // the counts the loops and OnPaint index by.
    ObservationTab(wxWindow* parent, int id, const wxString& text, const unsigned (&icons)[3],
                   const unsigned (&states)[4])
        : wxWindow(parent, id), m_text(text) {
        // wxAutoBufferedPaintDC requires this style; it also stops the system erasing the
        // background first, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        for (int i = 0; i < 3; ++i)
            LoadPngResource(m_icons[i], icons[i], false);
        for (int i = 0; i < 4; ++i)
            LoadPngResource(m_states[i], states[i], false);
        // The normal picture sets the tab's size, so tabs widen with the language's pictures; 136
        // x 26 keeps a tab usable when the picture did not load.
        const wxImage& normal = m_states[0];
        SetSize(normal.IsOk() ? normal.GetSize() : wxSize(136, 26));
        Bind(wxEVT_PAINT, &ObservationTab::OnPaint, this);
        Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { SetHover(true); });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHover(false); });
        // The tab acts on release and hands the parent a synthetic button event synchronously, so
        // the parent's OnButton has finished when ProcessEvent returns.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
            if (!IsEnabled()) return;
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetEventObject(this);
            GetParent()->GetEventHandler()->ProcessEvent(click);
        });
    }
    void SetSelected(bool selected) {
        // UpdateLooks calls this for each tab after each action; repainting only on a change
        // spares the tabs that stay as they were.
        if (selected != m_selected) {
            m_selected = selected;
            Refresh(false);
        }
    }
    // Keeps the tabs out of keyboard focus, which the strip gives to the quantity box instead.
    bool AcceptsFocus() const override { return false; }

private:
    void SetHover(bool hover) {
        m_hover = hover;
        Refresh(false);
    }
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // 0 normal, 1 pressed, 2 hover, 3 disabled
        const int state = !IsEnabled() ? 3 : m_selected ? 1 : m_hover ? 2 : 0;
        if (m_states[state].IsOk()) dc.DrawBitmap(wxBitmap(m_states[state]), 0, 0, true);
        // The icons have no hover or pressed form, so their index differs from the state index: a
        // disabled tab uses picture 3 but icon 2, a selected one uses 1 for both.
        const wxImage& icon = m_icons[!IsEnabled() ? 2 : m_selected ? 1 : 0];
        const wxSize size = GetClientSize();
        // The text starts at 8, or at 30 after an icon: 8 for the margin, 18 for the icon and 4
        // for the gap. In a tab 26 high the icon's top is (26 - 18) / 2 = 4.
        int x = 8;
        if (icon.IsOk()) {
            const wxImage small = icon.Scale(18, 18, wxIMAGE_QUALITY_HIGH);
            dc.DrawBitmap(wxBitmap(small), x, (size.y - 18) / 2, true);
            x += 22;
        }
        dc.SetFont(GetFont());
        dc.SetTextForeground(!IsEnabled() ? wxColour(0xAA, 0xAA, 0xAA) : wxColour(0x33, 0x33, 0x33));
        const wxSize extent = dc.GetTextExtent(m_text);
        dc.DrawText(m_text, x, (size.y - extent.y) / 2);
    }

    wxString m_text;
    wxImage m_icons[3];
    wxImage m_states[4];
    bool m_selected = false;
    bool m_hover = false;
};

namespace {

// One button of the tool row. The picture ids are listed as normal, pressed, hover, disabled,
// which is not their numeric order: the pointer's 3113, 3115, 3114, 3112 shows the pattern.
// Swapping two fields would compile and show the wrong state.
struct ButtonRow {
    int id;
    unsigned normal, pressed, hover, disabled;
    int tooltip;
    // Both the window id of the separator line and the id m_state is asked about for its
    // visibility.
    int separatorBefore; // 0 none
};

// The tool row, left to right.
const ButtonRow kButtons[] = {
    {ObservationToolState::ButtonPointer, 3113, 3115, 3114, 3112, 310, 0},
    {ObservationToolState::ButtonGrid, 3097, 3099, 3098, 3096, 305, 574},
    {ObservationToolState::ButtonZoomIn, 3137, 3139, 3138, 3136, 303, 575},
    {ObservationToolState::ButtonZoomOut, 3141, 3143, 3142, 3140, 415, 0},
    {ObservationToolState::ButtonZoom100, 3089, 3091, 3090, 3088, 298, 0},
    {ObservationToolState::ButtonPan, 3105, 3107, 3106, 3104, 307, 0},
    {ObservationToolState::ListExport, 3029, 3031, 3030, 3028, 302, 576},
    {ObservationToolState::ButtonCopy, 3033, 3035, 3034, 3032, 306, 0},
    {ObservationToolState::ButtonGraphSettings, 3093, 3095, 3094, 3092, 304, 577},
    {ObservationToolState::ButtonGrey, 3013, 3015, 3014, 3012, 300, 668},
    {ObservationToolState::ListRegion, 3017, 3019, 3018, 3016, 308, 0},
    {ObservationToolState::ButtonContours, 3025, 3027, 3026, 3024, 301, 669},
    {ObservationToolState::ButtonPointMark, 3101, 3103, 3102, 3100, 497, 0},
    {ObservationToolState::ButtonTwoPoint, 3049, 3051, 3050, 3048, 498, 0},
    {ObservationToolState::ButtonColorShift, 3021, 3023, 3022, 3020, 299, 0},
    {ObservationToolState::ButtonEvaluation, 3077, 3079, 3078, 3076, 36, 674},
    {ObservationToolState::ButtonDiagramSpots, 3117, 3119, 3118, 3116, 512, 0},
    {ObservationToolState::ButtonChromaticitySelection, 3009, 3011, 3010, 3008, 513, 0},
};

struct TabRow {
    int id;
    int text;
    unsigned icons[3]; // normal, selected, disabled
};
// Row order is the order on screen; LayoutControls walks this table and not the map.
const TabRow kTabs[] = {
    {ObservationToolState::TabPseudoColor, 417, {3209, 3210, 3208}},
    {ObservationToolState::TabSpot, 419, {3212, 3213, 3211}},
    {ObservationToolState::TabCrossSection, 418, {3203, 3204, 3202}},
    {ObservationToolState::TabChromaticity, 420, {3200, 3201, 3199}},
};

// Text ids indexed by quantity type, 0 to 14. Types 10 and 11 have no text id here.
const int kQuantityNames[] = {294, 295, 296, 283, 284, 285, 289, 292, 287, 290, 0, 0, 293, 286, 282};
// Text ids indexed by the entry numbers ExportEntries returns; the first three also name the
// region modes 0 to 2.
const int kExportNames[] = {346, 347, 348, 349, 496, 511};

} // namespace

// The settings must not be null: they are read here and again whenever the lists are refilled.
// Services may be left empty, since each callback is tested before this class calls it.
CObservationTabToolbarDlg::CObservationTabToolbarDlg(wxWindow* parent, ViewDisplaySettings* settings,
                                                     Services services)
    : wxPanel(parent, 232, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_settings(settings), m_services(std::move(services)), m_state(settings) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(UiFont::Make(m_services.language, 12, FromDIP(96), false));
    // The state pictures follow the language: English tabs are wider.
    const bool english = m_services.language == UiLanguage::English;
    // In the order ObservationTab expects: normal, pressed, hover, disabled.
    const unsigned states[4] = {english ? 3322u : 3215u, english ? 3324u : 3217u, english ? 3323u : 3216u,
                                english ? 3321u : 3214u};
    for (const TabRow& row : kTabs) {
        auto* tab = new ObservationTab(this, row.id, wxString::FromUTF8(Text(row.text)), row.icons, states);
        tab->SetFont(GetFont());
        m_tabs[row.id] = tab;
    }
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
            // The first argument is true just for the region list, whose chosen item stays marked;
            // the export list works as a command menu.
            list->LoadImages(row.id == ObservationToolState::ListRegion, row.normal, row.pressed, row.hover,
                             row.disabled);
            list->SetNotify(this, row.id);
            button = list;
        } else {
            button = new CZyButton(this, row.id);
            button->LoadImages(row.normal, row.pressed, row.hover, row.disabled, false);
        }
        button->SetToolTip(wxString::FromUTF8(Text(row.tooltip)));
        m_buttons[row.id] = button;
    }
    // Each item carries its quantity type as an integer in the untyped client data, so the list
    // position never has to match the type. wxWidgets does not delete untyped data, which is why
    // storing a number there works.
    m_quantity = new wxChoice(this, ObservationToolState::ComboQuantity);
    for (int quantity : ObservationToolState::OfferedQuantities())
        m_quantity->Append(wxString::FromUTF8(Text(kQuantityNames[quantity])),
                           reinterpret_cast<void*>(static_cast<std::intptr_t>(quantity)));
    // A quantity that is not among the offered ones matches no item and leaves the box without a
    // selection.
    for (unsigned i = 0; i < m_quantity->GetCount(); ++i)
        if (reinterpret_cast<std::intptr_t>(m_quantity->GetClientData(i)) == m_settings->quantity)
            m_quantity->SetSelection(static_cast<int>(i));
    // A stored region mode outside 0 to 2 falls back to 0. This must precede UpdateLooks, which
    // selects this item in the region list.
    m_regionSelection =
        m_settings->regionMode >= 0 && m_settings->regionMode <= 2 ? m_settings->regionMode : 0;

    Bind(wxEVT_BUTTON, &CObservationTabToolbarDlg::OnButton, this);
    Bind(EVT_ZY_DLIST_SELECT, &CObservationTabToolbarDlg::OnListChoice, this);
    // Passes the quantity type from the client data, not the row number; with nothing selected the
    // input keeps its default.
    m_quantity->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ObservationToolState::Inputs inputs;
        const int selection = m_quantity->GetSelection();
        if (selection != wxNOT_FOUND)
            inputs.quantitySelection =
                static_cast<int>(reinterpret_cast<std::intptr_t>(m_quantity->GetClientData(selection)));
        RunAction(19, inputs);
    });
    Bind(wxEVT_PAINT, &CObservationTabToolbarDlg::OnPaint, this);
    // The strip starts disabled until the view has data.
    m_state.UpdateEnabling(false);
    UpdateLooks();
}

// Without a text service every caption and tooltip is empty, and the strip still works.
std::string CObservationTabToolbarDlg::Text(int id) const {
    return m_services.text ? m_services.text(id) : std::string();
}

// Looks up with find so that an unknown id gives null and adds no map entry. Separator ids are not
// covered and give null too.
wxWindow* CObservationTabToolbarDlg::Control(int id) const {
    if (auto it = m_tabs.find(id); it != m_tabs.end()) return it->second;
    if (auto it = m_buttons.find(id); it != m_buttons.end()) return it->second;
    if (id == ObservationToolState::ComboQuantity) return m_quantity;
    return nullptr;
}

// Places everything from left to right by current sizes and visibility, so it has to run after
// UpdateLooks has shown or hidden the buttons. With tabs of 136 x 26 the tabs stand at 0, 136, 272
// and 408, and the tool row starts at y = 26 + 7 = 33.
void CObservationTabToolbarDlg::LayoutControls() {
    int x = 0;
    int tabBottom = 0;
    for (const TabRow& row : kTabs) {
        ObservationTab* tab = m_tabs[row.id];
        tab->SetPosition(wxPoint(x, 0));
        x += tab->GetSize().x;
        tabBottom = std::max(tabBottom, tab->GetSize().y);
    }
    const int top = tabBottom + 7;
    x = 7;
    int height = 0;
    bool first = true;
    for (const ButtonRow& row : kButtons) {
        CZyButton* button = m_buttons[row.id];
        if (row.separatorBefore != 0) {
            wxWindow* separator = m_separators[row.separatorBefore];
            // A separator's visibility is its own, independent of the button that follows it.
            const bool shown = m_state.IsControlShown(row.separatorBefore);
            separator->Show(shown);
            if (shown) {
                // The line sits 1 pixel past the last button and takes 4 pixels in all. If that
                // button ends at x = 37, the line is at 38, x becomes 41, and the next button
                // starts at 42 after its 1-pixel gap. The height follows the tallest button placed
                // so far, at least 30.
                separator->SetSize(x + 1, top, 1, std::max(height, 30));
                x += 4;
            }
        }
        // A hidden button takes neither width nor gap, so the row closes up.
        if (!button->IsShown()) continue;
        if (!first) x += 1;
        button->SetPosition(wxPoint(x, top));
        x += button->GetSize().x;
        height = std::max(height, button->GetSize().y);
        first = false;
    }
    const wxSize combo = m_quantity->GetBestSize();
    // Centred on the button row: a box 24 high beside buttons 30 high moves down by 3.
    m_quantity->SetSize(x + 12, top + (height - combo.y) / 2, std::max(combo.x, FromDIP(150)), combo.y);
    const int stripHeight = top + height + 5;
    // The minimum height keeps a sizer from squeezing the strip; the width is left free and
    // SetSize keeps the present one.
    SetMinSize(wxSize(-1, stripHeight));
    SetSize(wxSize(GetSize().x, stripHeight));
    Refresh(false);
}

// Brings every control in line with m_state. Visibility is set before LayoutControls, which skips
// hidden buttons.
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

// Carries out one outcome in a fixed order: posts, store, evaluation editor, graph settings, then
// the looks. Returns 0 or the code of what failed, and leaves showing it to the caller.
int CObservationTabToolbarDlg::Run(const ObservationToolState::Outcome& outcome) {
    int code = outcome.result;
    // The first refused command, or a missing post service, ends the posting with code 1,
    // replacing the outcome's own result. The later steps still run.
    for (const ObservationCommand& command : outcome.posts)
        if (!m_services.post || !m_services.post(command.operation, command.value)) {
            code = 1;
            break;
        }
    if (outcome.store && m_services.store)
        if (const int stored = m_services.store(); stored != 0 && code == 0) code = stored;
    if (outcome.editEvaluationCondition && m_services.editEvaluationCondition) {
        // The busy cursor lasts to the end of this block, thus just for the call below.
        wxBusyCursor wait;
        m_services.editEvaluationCondition();
    }
    if (outcome.openGraphSettings && m_services.runGraphSettings)
        if (const auto reason = m_services.runGraphSettings())
            code = Run(m_state.GraphSettingsAccepted(*reason, m_services.send));
    UpdateLooks();
    return code;
}

// The path for the user's own clicks and choices: it shows the error itself. Codes 0 and 6 are
// passed over silently.
void CObservationTabToolbarDlg::RunAction(int action, const ObservationToolState::Inputs& inputs) {
    // Repeated before each action, so m_state sees whether a post service is connected at that
    // moment.
    m_state.SetParentPresent(static_cast<bool>(m_services.post));
    const int code = Run(m_state.DoAction(action, inputs));
    if (code != 0 && code != 6 && m_services.showError) m_services.showError(code);
}

// The path for callers outside the strip: the code is returned and no error is shown. The
// remembered region choice is supplied because no list event brings one.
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
    // The region items do not depend on the view mode, so they are added once; only the selection
    // is renewed each time.
    if (regions->Model().Items().empty())
        for (int mode = 0; mode < 3; ++mode)
            regions->AddItem(Text(kExportNames[mode]));
    regions->SetSelection(m_regionSelection);
}

// The event's integer tells which list was used, as set by SetNotify in the constructor; events
// from any other kind of object are ignored.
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
        // Remembered before the action runs, because UpdateLooks at its end selects this item
        // again.
        m_regionSelection = list->GetSelection();
        inputs.regionSelection = m_regionSelection;
        RunAction(10, inputs);
    }
}

void CObservationTabToolbarDlg::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    // Tabs and buttons arrive through the same event, so tab ids are sorted out first; a negative
    // mode means the id is no tab.
    if (const int mode = ObservationToolState::ViewModeOfTab(id); mode >= 0) {
        SelectViewMode(mode);
        return;
    }
    const int action = ObservationToolState::ActionOfControl(id);
    if (action < 0) return;
    RunAction(action, {});
    // Posted after the zoom action whatever its result, and its own answer is not used.
    if (id == ObservationToolState::ButtonZoom100 && m_services.post) m_services.post(OBS_ENABLE_TOOLBAR, 1);
}

// Serves both tab clicks and outside callers: it shows an error as RunAction does and also returns
// the code.
int CObservationTabToolbarDlg::SelectViewMode(int mode) {
    m_state.SetParentPresent(static_cast<bool>(m_services.post));
    const int code = Run(m_state.SelectViewMode(mode, m_services.applyViewMode));
    if (code != 0 && code != 6 && m_services.showError) m_services.showError(code);
    return code;
}

// Like the three methods after it, changes m_state first and then refreshes the controls; without
// the second step the strip would keep showing the old state.
void CObservationTabToolbarDlg::SetEvaluationConditionFlag(int flag) {
    m_state.SetEvaluationConditionFlag(flag);
    UpdateLooks();
}

void CObservationTabToolbarDlg::UpdateEnabling(bool enable) {
    m_state.UpdateEnabling(enable);
    UpdateLooks();
}

void CObservationTabToolbarDlg::SyncToggleLooks() {
    m_state.SyncToggleLooks();
    UpdateLooks();
}

void CObservationTabToolbarDlg::ReleaseTools() {
    m_state.ReleaseTools();
    UpdateLooks();
}

// With the focus anywhere but on the quantity box, it goes to that box in either direction; the
// direction matters only when leaving.
int CObservationTabToolbarDlg::MoveFocus(bool previous) {
    // The strip's own tab stop is the quantity box; leaving it goes to the panel.
    if (FindFocus() == m_quantity) {
        if (m_services.post) m_services.post(previous ? OBS_FOCUS_PANEL_PREVIOUS : OBS_FOCUS_PANEL_NEXT, 1);
        return 0;
    }
    m_quantity->SetFocus();
    return 0;
}

// Draws the frame the tabs stand on: a line from the last tab to the right edge and one down the
// left side.
void CObservationTabToolbarDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    int tabBottom = 0, tabsRight = 0;
    for (auto& [id, tab] : m_tabs) {
        // GetBottom and GetRight name the last pixel inside, hence the + 1. For tabs 26 high,
        // tabBottom is 26 and the line is drawn at y = 25, level with their last row.
        tabBottom = std::max(tabBottom, tab->GetRect().GetBottom() + 1);
        tabsRight = std::max(tabsRight, tab->GetRect().GetRight() + 1);
    }
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.DrawLine(tabsRight, tabBottom - 1, GetClientSize().x, tabBottom - 1);
    dc.DrawLine(0, tabBottom, 0, GetClientSize().y);
}

} // namespace zy
