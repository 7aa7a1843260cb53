#pragma once

namespace zy {

// The rules of the dynamic tab strip without a window: equal tabs of slot width (text width + 15) in a
// row, scroll buttons at the right end when they do not all fit, paging by the number of whole tabs
// shown, the one partly shown tab after them, and which user actions change the selection.
class DynamicTabModel {
public:
    static constexpr int kTabHeight = 26;
    static constexpr int kButtonSize = 24;
    static constexpr int kButtonsWidth = 48;

    explicit DynamicTabModel(int textWidth = 10) { SetTextWidth(textWidth); }
    void SetTextWidth(int textWidth);
    int TextWidth() const { return m_textWidth; }
    int SlotWidth() const { return m_textWidth + 15; }

    // Tabs are added one at a time, each followed by RecalcLayout, as the owners fill the strip.
    void SetCount(int count) { m_count = count; }
    int Count() const { return m_count; }
    void RemoveAll();
    // true when the first visible tab went back to 0 (the strip repaints).
    bool RecalcLayout(int clientWidth);

    // Ignored for an index outside the tabs. Scrolls the index into view; never notifies.
    void SetCurSel(int index);

    int HitTestTab(int x, int y) const;
    // Scroll button under the point: 0 left, 1 right, -1 none (or no buttons shown).
    int ButtonAt(int x, int y) const;
    void ScrollPage();
    bool ButtonDisabled(int button) const;
    // Tab i of the shown row starts here.
    int TabLeft(int i) const { return i * (SlotWidth() + 1); }
    // How many tabs are drawn from the first visible one (one more than visible while scrolling).
    int DrawnCount() const;

    struct PressResult {
        bool notify = false;      // the selection changed: tell the owner
        bool startRepeat = false; // a scroll button went down: capture the mouse, start the repeat timer
        bool repaint = false;
    };
    PressResult Press(int x, int y);
    // true when a scroll button was held (release the capture, stop the timer).
    bool Release();
    // Hover at a point (the pointer moved); true when the look changed.
    bool Hover(int x, int y);
    bool Leave();

    bool ScrollShown() const { return m_visibleCount != -1; }
    int Selection() const { return m_selection; }
    int PreviousSelection() const { return m_previousSelection; }
    int FirstVisible() const { return m_firstVisible; }
    int VisibleCount() const { return m_visibleCount; }
    int HoverTab() const { return m_hoverTab; }
    int HoverButton() const { return m_hoverButton; }
    int PressedButton() const { return m_pressedButton; }
    int ClientWidth() const { return m_clientWidth; }

private:
    int m_textWidth = 10;
    int m_count = 0;
    int m_clientWidth = 0;
    int m_selection = 0;
    int m_previousSelection = 0;
    int m_hoverTab = -1;
    int m_visibleCount = -1;
    int m_firstVisible = 0;
    int m_hoverButton = -1;
    int m_pressedButton = -1;
    bool m_mouseDown = false;
};

} // namespace zy
