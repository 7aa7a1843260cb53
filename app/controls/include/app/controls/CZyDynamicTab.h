#pragma once

#include "app/controls/DynamicTabModel.h"

#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <vector>

namespace zy {

// Sent (processed at once, propagating to the parent) when the user picks another tab; the event
// object is the strip, the int the new selection.
wxDECLARE_EVENT(EVT_ZY_TAB_SELECTED, wxCommandEvent);

// A strip of equal tabs drawn by itself, one per spot or range, with a thin frame around the page
// area below them and, when the tabs do not fit, two scroll buttons at the right end that page
// through the tabs, repeating while held. The owner puts its page control inside GetContentRect.
class CZyDynamicTab : public wxWindow {
public:
    CZyDynamicTab() = default;
    // textWidth: width of a tab's middle part (10 when not positive). clipContent: the page control
    // is a sibling placed over the page area; the strip then leaves that area to it (it is created
    // after the strip and so lies above it).
    bool Create(const wxRect& rect, int textWidth, wxWindow* parent, wxWindowID id, bool clipContent);

    // Owners append captions, then call RecalcLayout after each, then Refresh.
    void AddTab(const wxString& caption);
    std::vector<wxString>& Captions() { return m_captions; }
    void RemoveAllTabs();
    void SetCurSel(int index);
    int GetCurSel() const { return m_model.Selection(); }
    wxRect GetContentRect() const;
    void RecalcLayout();
    bool ClipContent() const { return m_clipContent; }

    const DynamicTabModel& Model() const { return m_model; }
    bool AcceptsFocus() const override { return true; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnKey(wxKeyEvent& event);
    void RefreshBand();
    void DrawTab(wxDC& dc, int i, int index);

    DynamicTabModel m_model;
    std::vector<wxString> m_captions;
    wxImage m_tabNormal, m_tabSelected, m_tabHover;
    wxImage m_scroll[2][4]; // [button][normal, pressed, hover, disabled]
    wxTimer m_repeat;
    bool m_repeatFast = false;
    bool m_clipContent = false;
};

} // namespace zy
