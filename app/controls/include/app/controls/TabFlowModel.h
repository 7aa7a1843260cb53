#pragma once

namespace zy {

// The step row's selection rules without a window: hit test, hover, press and release, keys.
// Methods that change the selection answer whether the parent is to be told.
class TabFlowModel {
public:
    static constexpr int kItemWidth = 246;
    static constexpr int kItemHeight = 48;
    // the name's box inside an item: from kNameLeft to kNameRight pixels before the item's end
    static constexpr int kNameLeft = 73;
    static constexpr int kNameRight = 43;
    // room kept either side of a name that widens the items, so that it stays clear of the icon
    static constexpr int kNameGap = 6;

    // An item as wide as its picture, or wider for the widest name (a large font); the picture's
    // middle is then stretched.
    static int ItemWidthFor(int widestName);
    // The same with kNameGap either side of the name: for names drawn at a font above the templates'.
    static int SpacedItemWidthFor(int widestName) { return ItemWidthFor(widestName + 2 * kNameGap); }
    void SetItemWidth(int width) { m_itemWidth = width; }
    int ItemWidth() const { return m_itemWidth; }

    enum State { Normal = 0, Selected = 1, Hover = 2 };

    void SetCount(int count) { m_count = count; }
    int Count() const { return m_count; }
    int CurSel() const { return m_curSel; }
    int PrevSel() const { return m_prevSel; }
    int HoverIndex() const { return m_hover; }
    int PressedIndex() const { return m_pressed; }
    int PressStart() const { return m_pressStart; }

    // The item under (x, y), -1 for none.
    int HitTest(int x, int y) const;

    // Every index below the count notifies, the current one too; others are ignored (false).
    bool SetCurSel(int index);
    // Hover at a hit; true when the row is to be redrawn.
    bool MouseOver(int hit);
    void Leave();
    // Button down on a hit; true when the look changed.
    bool Press(int hit);
    // Button up on a hit: true when the selection changed (the parent is told).
    bool Release(int hit);
    // Left / Right: the index to pass to SetCurSel, -1 when the key does nothing.
    int KeyTarget(bool right) const;

    // The picture state (column) and set (row) of an item.
    State StateOf(int index) const;
    int ImageRowOf(int index) const { return index == m_count - 1 ? 1 : 0; }

private:
    int m_itemWidth = kItemWidth;
    int m_count = 0;
    int m_hover = -1;
    int m_curSel = 0;
    int m_prevSel = 0;
    int m_pressed = -1;
    int m_pressStart = -1;
};

} // namespace zy
