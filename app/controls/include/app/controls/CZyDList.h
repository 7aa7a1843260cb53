#pragma once

#include "app/controls/CZyButton.h"
#include "app/controls/DropListModel.h"

#include <functional>
#include <string>

namespace zy {

class CZyDDMenu;

// A choice in a drop-down list button: sent to its notify window, id the list's, GetInt() the
// notify value.
wxDECLARE_EVENT(EVT_ZY_DLIST_SELECT, wxCommandEvent);

// A picture button that opens its list of texts as a drawn popup right below itself and remembers
// the item picked. Drawn as CZyButton (no latching); a release or Space opens the list.
class CZyDList : public CZyButton {
public:
    CZyDList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition);
    ~CZyDList() override;

    // With marks: the popup shows check-box marks, the chosen one checked. 1.
    int LoadImages(bool withMarks, unsigned normal, unsigned pressed, unsigned hover, unsigned disabled);
    void RemoveAllItems();
    void AddItem(const std::string& text) { m_model.AddItem(text); }
    void SetSelection(int selection) { m_model.SetSelection(selection); }
    int GetSelection() const { return m_model.Selection(); }
    void SetNotify(wxWindow* window, int value) {
        m_notifyWindow = window;
        m_notifyValue = value;
    }
    // Opens the popup (the release and Space do).
    void ShowDropDown();

    CZyDDMenu* Popup() const { return m_menu; }
    const DropListModel& Model() const { return m_model; }
    // The clock of the reopen delay; tests replace it.
    void SetClock(std::function<DropListModel::TimePoint()> clock) { m_clock = std::move(clock); }

protected:
    bool ClickStillOpen() const override;

private:
    // A popup of its own for the list's items.
    void MakePopup();
    void OnPopupEnd(int command);

    DropListModel m_model;
    CZyDDMenu* m_menu = nullptr;
    wxWindow* m_notifyWindow = nullptr;
    int m_notifyValue = 0;
    std::function<DropListModel::TimePoint()> m_clock = [] { return std::chrono::steady_clock::now(); };
};

} // namespace zy
