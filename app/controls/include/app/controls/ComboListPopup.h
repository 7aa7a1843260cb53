#pragma once

#include <wx/odcombo.h>

namespace zy {

class CZyCMBox;

// The list of a skinned combo box. It measures and draws its items through the box while the box
// lives; once the box is going (its window may still measure the list while it closes, or a late
// key or wheel moves it) it measures plain text and draws nothing, where the toolkit's own list
// would stop on an assertion.
class ComboListPopup : public wxVListBoxComboPopup {
public:
    explicit ComboListPopup(CZyCMBox& owner) : m_owner(&owner) {}
    // The box calls this first thing in its destructor.
    void ForgetOwner() { m_owner = nullptr; }

    // Alt with a key is the window's menu or a label's mnemonic: the closed box takes neither.
    void OnComboKeyEvent(wxKeyEvent& event) override;
    void OnComboCharEvent(wxKeyEvent& event) override;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBg(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    CZyCMBox* m_owner;
};

} // namespace zy
