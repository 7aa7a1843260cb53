#include "app/controls/CZyDList.h"

#include "app/controls/CZyDDMenu.h"
#include "app/controls/FocusCommit.h"

#include <wx/dcclient.h>

namespace zy {

wxDEFINE_EVENT(EVT_ZY_DLIST_SELECT, wxCommandEvent);

CZyDList::CZyDList(wxWindow* parent, wxWindowID id, const wxPoint& pos) : CZyButton(parent, id, pos) {
    MakePopup();
    // bound after the button's own handlers, so these run first
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_model.Press(m_clock());
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetEventObject() != this) {
            event.Skip();
            return;
        }
        // A refusal of the edit the press took the keyboard from is told first and the list stays
        // shut: open, it would hold the pointer under the box, and the keys the box gives the edit.
        if (FocusCommit::TellRefusal()) return;
        ShowDropDown();
    });
}

CZyDList::~CZyDList() {
    m_menu->SetOnEnd({});
}

void CZyDList::MakePopup() {
    if (m_menu != nullptr) {
        m_menu->SetOnEnd({});
        m_menu->Destroy();
    }
    m_menu = new CZyDDMenu(this);
    m_menu->SetOnEnd([this](int command) { OnPopupEnd(command); });
    if (m_model.WithMarks()) m_menu->LoadImages();
}

int CZyDList::LoadImages(bool withMarks, unsigned normal, unsigned pressed, unsigned hover,
                         unsigned disabled) {
    m_model.SetWithMarks(withMarks);
    CZyButton::LoadImages(normal, pressed, hover, disabled, false);
    if (withMarks) m_menu->LoadImages();
    return 1;
}

void CZyDList::RemoveAllItems() {
    m_model.RemoveAllItems();
    m_menu->SetSelectedIndex(-1);
}

void CZyDList::ShowDropDown() {
    if (!m_model.BeginShow()) return;
    if (m_model.ItemsChanged()) {
        // A popup shown before keeps its height on the screen whatever size it is given (GTK): a
        // fifth entry was cut off a list that had shown four. Other items get a new one.
        MakePopup();
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        std::vector<DropListModel::Extent> extents;
        for (const std::string& text : m_model.Items()) {
            const wxSize e = dc.GetTextExtent(wxString::FromUTF8(text));
            extents.push_back({e.x, e.y});
        }
        const auto size = DropListModel::MeasureItems(extents, m_model.WithMarks());
        m_menu->SetFont(GetFont());
        m_menu->SetItems(&m_model.Items(), size.width, size.height, m_model.WithMarks());
        m_model.Built();
    }
    m_menu->SetSelectedIndex(m_model.Selection());
    m_menu->OpenAt(ClientToScreen(wxPoint(0, GetSize().y)));
}

bool CZyDList::ClickStillOpen() const {
    return m_menu != nullptr && m_menu->IsShown();
}

void CZyDList::OnPopupEnd(int command) {
    // the keys the popup held come back to the button
    if (wxWindow::FindFocus() == m_menu) SetFocus();
    ClickEnded();
    if (!m_model.EndShow(command, m_clock())) return;
    if (m_notifyWindow == nullptr) return;
    wxCommandEvent chosen(EVT_ZY_DLIST_SELECT, GetId());
    chosen.SetEventObject(this);
    chosen.SetInt(m_notifyValue);
    m_notifyWindow->ProcessWindowEvent(chosen);
}

} // namespace zy
