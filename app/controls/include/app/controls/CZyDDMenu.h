#pragma once

#include <wx/image.h>
#include <wx/popupwin.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zy {

// The popup of the drop-down list button, drawn by the program (GTK menus cannot be owner-drawn):
// white items with a blue highlight and, when marks are on, a check-box picture in front of each
// item, the chosen one checked. Ends with the command index + 1, or 0 when dismissed.
class CZyDDMenu : public wxPopupTransientWindow {
public:
    static constexpr unsigned kMarkOff = 3262;
    static constexpr unsigned kMarkOn = 3263;

    explicit CZyDDMenu(wxWindow* parent);

    // Loads the two marks. 1.
    int LoadImages();
    void SetItems(const std::vector<std::string>* items, int itemWidth, int itemHeight, bool marks);
    void SetSelectedIndex(int index) { m_selectedIndex = index; }
    int SelectedIndex() const { return m_selectedIndex; }
    int Highlighted() const { return m_highlight; }
    wxSize ItemSize() const { return wxSize(m_itemWidth, m_itemHeight); }
    // The popup's width: the items' measured width and the room a menu leaves for its check marks.
    int MenuWidth() const { return m_menuWidth; }
    // The marks' size: drawn for 96 dpi, scaled to the text resolution.
    wxSize MarkSize() const { return m_markImages[0].IsOk() ? m_markImages[0].GetSize() : wxSize(); }
    // Where an item's text starts: behind the mark when marks are on.
    int TextLeft() const { return 2 + (m_marks ? m_itemHeight : 0); }
    // Called once when the popup ends.
    void SetOnEnd(std::function<void(int command)> onEnd) { m_onEnd = std::move(onEnd); }
    // Opens at a screen point.
    void OpenAt(const wxPoint& screen);
    // Ends with a command (0: dismissed) and hides.
    void End(int command);

protected:
    void OnDismiss() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    int ItemAt(const wxPoint& client) const;

    const std::vector<std::string>* m_items = nullptr;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_menuWidth = 0;
    bool m_marks = false;
    int m_selectedIndex = -1;
    int m_highlight = -1;
    bool m_ended = true;
    std::array<wxImage, 2> m_markImages;
    std::function<void(int)> m_onEnd;
};

} // namespace zy
