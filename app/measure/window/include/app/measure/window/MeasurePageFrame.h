#pragma once

#include "app/measure/PanelScroller.h"

#include <wx/window.h>

#include <memory>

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

protected:
    // After a layout: the content's height (0: it follows the page's height); its width always
    // follows the page. The scroll range follows.
    void SetScrollContent(int height);

private:
    void UpdateScrollContent();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);

    std::unique_ptr<PageScrollSurface> m_scroll;
    PanelScroller m_scroller;
    int m_contentHeight = 0;
    bool m_laidOut = false;
};

} // namespace zy
