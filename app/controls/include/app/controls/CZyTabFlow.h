#pragma once

#include "app/controls/TabFlowModel.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/window.h>

#include <array>
#include <vector>

namespace zy {

// Sent (not posted) to the parent when the step row's selection is set; the id is the row's.
wxDECLARE_EVENT(EVT_TAB_FLOW_SELECT, wxCommandEvent);

// The step row that switches the pages of the measurement and evaluation-condition dialogs: items of
// one picture size (246 x 48) side by side, each with its icon and name; the last item has its own
// pictures. Names wider than the picture leaves them (a large font) widen every item alike. Selection by a
// press and release on the same item, or by Left and Right.
class CZyTabFlow : public wxWindow {
public:
    CZyTabFlow() = default;
    bool Create(int x, int y, wxWindow* parent, long style, wxWindowID id);

    void AddItem(const wxString& name, unsigned pngId);
    // A larger font may widen the items for their names.
    bool SetFont(const wxFont& font) override;
    void SetCurSel(int index);
    int GetCurSel() const { return m_model.CurSel(); }
    int GetPrevSel() const { return m_model.PrevSel(); }
    int GetItemCount() const { return m_model.Count(); }
    const wxString& GetItemName(int index) const { return m_names.at(std::size_t(index)); }
    const TabFlowModel& Model() const { return m_model; }

    void RedrawParentArea();
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }
    bool HasTransparentBackground() override { return true; }

private:
    void FitItems();
    void Notify();
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnDown(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    TabFlowModel m_model;
    // [row][state]: row 0 every item but the last, row 1 the last item
    std::array<std::array<wxImage, 3>, 2> m_states;
    std::vector<wxString> m_names;
    std::vector<wxBitmap> m_icons;
    bool m_focused = false;
};

} // namespace zy
