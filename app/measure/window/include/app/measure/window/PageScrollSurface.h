#pragma once

#include "app/measure/PanelScroller.h"

class wxScrollWinEvent;
class wxWindow;

namespace zy {

// A measurement page's own scroll bars as the panel scroller drives them (the page is made with
// wxHSCROLL | wxVSCROLL).
class PageScrollSurface : public PanelScroller::ScrollSurface {
public:
    // The bars stay on the screen while there is a range, so that they take their room.
    explicit PageScrollSurface(wxWindow& window);
    void GetViewSize(int* width, int* height) const override;
    int BarThickness(bool vertical) const override;
    int GetBarPosition(bool vertical) const override;
    int GetTrackPosition(bool vertical) const override;
    void SetBar(bool vertical, int maximum, int page, int position) override;
    void SetBarPosition(bool vertical, int position) override;
    void ScrollContents(int dx, int dy) override;
    int WheelLines() const override { return 3; }

    // A scroll-bar event of the page as the scroller's request; false when it asks for nothing.
    bool Forward(PanelScroller& scroller, const wxScrollWinEvent& event);
    // Scrolls the focused window inside the page into view (a Tab to a control scrolled away); true
    // when the page moved.
    bool ShowFocus(PanelScroller& scroller);

private:
    wxWindow& m_window;
    bool m_tracking = false;
    int m_trackPosition = 0;
};

} // namespace zy
