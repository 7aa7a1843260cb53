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
        // The room a shown bar takes from the view (its width for the vertical bar); 0 where bars
        // take none.
        virtual int BarThickness(bool /*vertical*/) const { return 0; }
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
    // The content as large as the view leaves it beside the bars that the least size needs, never
    // below the least size; the range follows. Where the owner lays its controls out.
    void FitContent(int leastWidth, int leastHeight);
    int ContentWidth() const { return m_contentWidth; }
    int ContentHeight() const { return m_contentHeight; }
    void OnHScroll(int request);
    void OnVScroll(int request);
    // False when there is no vertical range.
    bool OnMouseWheel(int delta);
    // Scrolls the least distance that shows the rectangle (view coordinates, right and bottom
    // exclusive); its top left where it is larger than the view. False when nothing moved.
    bool ScrollIntoView(int left, int top, int right, int bottom);

    int HorizontalPosition() const { return m_hPos; }
    int VerticalPosition() const { return m_vPos; }
    int HorizontalPage() const { return m_hPage; }
    int VerticalPage() const { return m_vPage; }
    int VerticalMaximum() const { return m_vMax; }

private:
    void UpdateBar(bool vertical, int view, int content, int& page, int& position, int& maximum, int& shift);
    // The view beside the bars that content of this size needs.
    void VisibleSize(int contentWidth, int contentHeight, int* width, int* height) const;
    void Scroll(bool vertical, int request);
    bool MoveBy(bool vertical, int step);

    ScrollSurface* m_surface = nullptr;
    int m_hPage = 0;
    int m_vPage = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_hPos = 0;
    int m_vPos = 0;
    int m_hMax = 0;
    int m_vMax = 0;
    // the view beside the bars shown, at the last update
    int m_visibleWidth = 0;
    int m_visibleHeight = 0;
};

} // namespace zy
