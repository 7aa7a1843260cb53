#pragma once

#include "app/measure/PanelScroller.h"

#include <wx/window.h>

#include <memory>

class wxChildFocusEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxScrollWinEvent;
class wxSizeEvent;

namespace zy {

class PageScrollSurface;

// The frame the finder and condition pages share: a white child of the measurement dialog with a
// one-pixel grey border and scroll bars of its own that a PanelScroller drives.
class MeasurePageFrame : public wxWindow {
public:
    // hidden: made hidden, for a page that the dialog shows when its step is chosen.
    MeasurePageFrame(wxWindow* parent, bool hidden);
    ~MeasurePageFrame() override;
    // The window size that shows the contents without scrolling, at the width they were laid out for.
    wxSize ContentsWholeSize() const;

protected:
    // Lays the page out again at its size, its contents at their scroll offset; it runs on every size
    // change once the page has been laid out.
    void LayOutContents();
    // Places the controls in area: the contents at their scroll offset, as large as the page beside
    // its bars and never below the least size. Returns the least size of the contents at that width:
    // a page smaller than that scrolls.
    virtual wxSize PlaceControls(const wxRect& area) = 0;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);

    std::unique_ptr<PageScrollSurface> m_scroll;
    PanelScroller m_scroller;
    wxSize m_least;
    bool m_laidOut = false;
    bool m_placing = false;
};

} // namespace zy
