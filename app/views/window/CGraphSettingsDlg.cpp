/*
 * Runs the tabbed graph settings dialog, from building its pages to handing their values to the
 * record. The constructor makes only the frame, the empty tab control and the buttons; the pages
 * and the flow object are built on the first transfer to the window, so SetSettings has to come
 * before that for the pages to be filled. From then on the flow decides on tab changes, OK and
 * Apply, and the dialog passes it the tab index, the record and its holder. A change reported by a
 * page enables Apply.
 */
#include "app/views/window/CGraphSettingsDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/core/UserMessages.h"
#include "app/views/ViewDisplaySettings.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/bookctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

CGraphSettingsDlg::CGraphSettingsDlg(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                                     Services services)
    : ZyDialog(parent, 226, TextPlaceholder<res::IDS_GRAPH_SETTINGS_TITLE>, wxSize(520, 470), texts),
      m_messages(messages), m_services(std::move(services)) {
    // Texts the caller supplied for the pages win; the dialog's own source only fills the gap.
    if (!m_services.pages.texts) m_services.pages.texts = texts;
    m_services.pages.messages = &m_messages;
    m_tabs = new MyTabCtrl(this, kIdTabs, wxDefaultPosition, wxDefaultSize);
    // one width for the row, as wide as the longest caption needs
    const int width =
        std::max({CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_OK>), 100),
                  CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_CANCEL>), 100),
                  CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_GRAPH_APPLY>), 100)});
    m_ok = AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, width);
    m_cancel = AddButton(kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition, width);
    m_apply = AddButton(kIdApply, TextPlaceholder<res::IDS_GRAPH_APPLY>, wxDefaultPosition, width);
    // Nothing has changed yet; a page's change report enables the button, and a successful Apply
    // disables it again.
    m_apply->Disable();
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CGraphSettingsDlg::OnTabChanging, this);
    Bind(wxEVT_BUTTON, &CGraphSettingsDlg::OnApply, this, kIdApply);
}

CGraphSettingsDlg::~CGraphSettingsDlg() = default;

int CGraphSettingsDlg::SetSettings(ViewDisplaySettings* record, DisplaySettingsRef* holder) {
    // A null record leaves the earlier record and holder in place, and the result is still 0.
    if (record != nullptr) {
        m_record = record;
        m_holder = holder;
    }
    return 0;
}

void CGraphSettingsDlg::Build() {
    // Works on a copy, because showMessage is added to it and captures this dialog.
    GraphSettingsServices pageServices = m_services.pages;
    GraphSettingsFlow::Messages messages;
    messages.text = [this](int id) -> std::optional<std::string> {
        if (Texts() == nullptr) return std::nullopt;
        return Texts()->String(static_cast<unsigned>(id));
    };
    messages.show = [this](int textId, const std::string& text, bool error) {
        m_messages.Show(textId, text, error ? MessageIcon::Error : MessageIcon::Warning);
    };
    messages.internalError = m_services.showInternalError;
    pageServices.showMessage = [this](GraphPage page, int code) {
        // The pages are created before the flow, so the pointer is looked up at call time; a
        // message raised while the pages are being filled finds no flow and is dropped.
        if (m_flow) m_flow->ShowMessage(page, code);
    };
    GraphSettingsFlow::Pages pages{};
    // Every tab of the mode is inserted, with an empty caption when its text does not load, so that
    // each tab index keeps its page.
    for (const GraphPage page : GraphSettingsFlow::TabsOf(m_viewMode)) {
        GraphSettingsPageWindow* window = CreateGraphSettingsPage(page, m_tabs->Book(), pageServices);
        wxWindow* shown = window;
        if (window != nullptr) {
            window->SetChangeReport([this] { m_apply->Enable(); });
            if (m_record != nullptr) window->Fill(*m_record);
            pages[static_cast<std::size_t>(page)] = window;
            // Kept apart from the flow's array so that LayoutControls can ask the windows for
            // their minimum sizes. A page that could not be created stays null in both arrays, and
            // a plain white panel takes its tab.
            m_pages[static_cast<std::size_t>(page)] = window;
        } else {
            shown = new wxPanel(m_tabs->Book());
            shown->SetBackgroundColour(*wxWHITE);
        }
        std::string caption;
        if (Texts() != nullptr)
            if (auto text = Texts()->String(static_cast<unsigned>(GraphSettingsFlow::TabTextId(page))))
                caption = *text;
        m_tabs->AddPage(shown, wxString::FromUTF8(caption));
    }
    // The flow is made only after the loop, when the page array is complete.
    m_flow = std::make_unique<GraphSettingsFlow>(m_viewMode, pages, std::move(messages));
    m_tabs->SetSelection(0);
    LayoutControls();
}

void CGraphSettingsDlg::LayoutControls() {
    // the dialog grows to its largest page
    wxSize page(0, 0);
    for (GraphSettingsPageWindow* p : m_pages)
        if (p != nullptr) page.IncTo(p->GetMinSize());
    const int margin = 8;
    const int tabRow = m_tabs->Layout().RowHeight();
    const wxSize buttons = m_ok->GetSize();
    wxSize client = GetClientSize();
    // IncTo only enlarges. A 400 x 300 page, a tab row of 30 and buttons 25 high need 400 + 16 + 4
    // = 420 by 300 + 30 + 24 + 25 + 4 = 383.
    client.IncTo(wxSize(page.x + 2 * margin + 4, page.y + tabRow + 3 * margin + buttons.y + 4));
    SetClientSize(client);
    const wxRect area(margin, margin, client.x - 2 * margin, client.y - 3 * margin - buttons.y);
    m_tabs->SetSize(area);
    // right to left from the page's right edge: Apply, Cancel, OK, 24 apart
    const int y = area.GetBottom() + 1 + margin;
    // GetRight is the last pixel inside, hence the + 1. With a client width of 520 the area ends
    // at 512, so buttons 100 wide start at 412 for Apply, 288 for Cancel and 164 for OK.
    const int applyLeft = area.GetRight() + 1 - m_apply->GetSize().x;
    m_apply->Move(applyLeft, y);
    const int cancelLeft = applyLeft - 24 - m_cancel->GetSize().x;
    m_cancel->Move(cancelLeft, y);
    m_ok->Move(cancelLeft - 24 - m_ok->GetSize().x, y);
    if (wxWindow* ok = FindWindow(kIdOk)) ok->MoveBeforeInTabOrder(m_cancel);
}

bool CGraphSettingsDlg::TransferDataToWindow() {
    // The flow doubles as the sign that the pages exist: a repeated transfer neither adds the tabs
    // twice nor refills the pages.
    if (!m_flow) {
        Build();
        Centre();
    }
    return true;
}

bool CGraphSettingsDlg::TransferDataFromWindow() {
    // With pages but no record there is nothing to write, and the answer is true; before the pages
    // exist it is false.
    if (!m_flow || m_record == nullptr) return m_flow != nullptr;
    return m_flow->Ok(m_tabs->GetSelection(), *m_record, m_holder);
}

void CGraphSettingsDlg::OnTabChanging(wxBookCtrlEvent& event) {
    if (!m_flow) return;
    const int current = m_tabs->GetSelection();
    m_flow->TabChanging(current);
    // The flow answers with the tab that is to be current. Any index other than the requested one
    // means the change is not allowed, and the veto keeps the present tab.
    if (m_flow->TabChanged(event.GetSelection()) != event.GetSelection()) event.Veto();
}

void CGraphSettingsDlg::OnApply(wxCommandEvent&) {
    wxBusyCursor wait;
    if (m_flow && m_record != nullptr) {
        GraphSettingsView* view = m_services.activeView ? m_services.activeView() : nullptr;
        // a refused value keeps the keyboard in its field, or in its cell opened again
        if (!m_flow->Apply(m_tabs->GetSelection(), *m_record, m_holder, view)) return;
        m_apply->Disable();
    }
    // Moves the keyboard off Apply, which has usually just been disabled.
    m_ok->SetFocus();
}

} // namespace zy
