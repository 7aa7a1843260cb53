#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zy {

// The rules of the drop-down list button (CZyDList) without a window: its items and choice, the
// popup's item size, the marks, and the gate that keeps the click which dismissed the popup from
// opening it again.
class DropListModel {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds kReopenDelay{100};

    struct Extent {
        int width = 0;
        int height = 0;
    };
    struct ItemSize {
        int width = 0;
        int height = 0;
    };
    // Widest text + 5 (+ the tallest text's height for the mark), tallest text + 4.
    static ItemSize MeasureItems(const std::vector<Extent>& texts, bool marks);

    void SetWithMarks(bool marks) { m_withMarks = marks; }
    bool WithMarks() const { return m_withMarks; }

    // Empties the items; when the popup held items, the selection becomes -1.
    void RemoveAllItems();
    // The owner's filling: the popup is rebuilt before it opens next.
    void AddItem(const std::string& text);
    void SetSelection(int selection) { m_selection = selection; }
    int Selection() const { return m_selection; }
    const std::vector<std::string>& Items() const { return m_items; }
    bool ItemsChanged() const { return m_itemsChanged; }
    // The popup now holds the items.
    void Built();

    // A press on the button: within the reopen delay after a dismissal it was the click that
    // dismissed the popup, and the release that follows opens nothing.
    void Press(TimePoint now);
    // The release: true when the popup opens now.
    bool BeginShow();
    // The popup closed with command (index + 1) or 0 when dismissed. True when the owner is told
    // of a choice.
    bool EndShow(int command, TimePoint now);
    bool Showing() const { return m_showing; }

    // The mark in front of an item: -1 none (no marks), 1 the chosen one, 0 the others.
    int MarkSlot(int index) const;

private:
    std::vector<std::string> m_items;
    bool m_itemsChanged = false;
    bool m_menuBuilt = false;
    int m_selection = 0;
    bool m_withMarks = false;
    bool m_showing = false;
    bool m_dismissed = false;
    TimePoint m_dismissedAt{};
};

} // namespace zy
