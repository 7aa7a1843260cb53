#pragma once

namespace zy {

// The scroll state of a page that is laid out for a fixed content size and scrolls its own client
// area with the window's scroll bars. The window is reached through ScrollSurface, so the rules
// are tested without one.
class PanelScroller {
public:
    // Request codes of a scroll bar.
    enum Request {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5
    };
    static constexpr int kLineStep = 60;

    class ScrollSurface {
    public:
        virtual ~ScrollSurface() = default;
        // The client size as if no scroll bar were shown.
        virtual void GetViewSize(int* width, int* height) const = 0;
        virtual int GetBarPosition(bool vertical) const = 0;
        virtual int GetTrackPosition(bool vertical) const = 0;
        virtual void SetBar(bool vertical, int maximum, int page, int position) = 0;
        virtual void SetBarPosition(bool vertical, int position) = 0;
        virtual void ScrollContents(int dx, int dy) = 0;
        // The system's lines per wheel notch; -1 for a page.
        virtual int WheelLines() const = 0;
    };

    explicit PanelScroller(ScrollSurface* surface = nullptr) : m_surface(surface) {}
    void SetSurface(ScrollSurface* surface) { m_surface = surface; }

    void SetContentSize(int width, int height) {
        m_contentWidth = width;
        m_contentHeight = height;
    }
    void UpdateScrollRange();
    void OnHScroll(int request);
    void OnVScroll(int request);
    // False when there is no vertical range.
    bool OnMouseWheel(int delta);

    int HorizontalPosition() const { return m_hPos; }
    int VerticalPosition() const { return m_vPos; }
    int HorizontalPage() const { return m_hPage; }
    int VerticalPage() const { return m_vPage; }
    int VerticalMaximum() const { return m_vMax; }

private:
    void UpdateBar(bool vertical, int view, int content, int& page, int& position, int& maximum, int& shift);
    void Scroll(bool vertical, int request);

    ScrollSurface* m_surface = nullptr;
    int m_hPage = 0;
    int m_vPage = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_hPos = 0;
    int m_vPos = 0;
    int m_hMax = 0;
    int m_vMax = 0;
};

} // namespace zy
