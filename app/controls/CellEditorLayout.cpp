#include "app/controls/CellEditorLayout.h"

#include <algorithm>

namespace zy {

std::optional<wxRect> CellEditorLayout::EditorRect(const wxRect& cell, int clientRight) {
    if (cell.width < kMinColumnWidth) return std::nullopt;
    // a cell still outside the client area gets an editor from the client's left edge
    const int cellLeft = (cell.x < 0 || cell.x > clientRight) ? 0 : cell.x;
    const int left = cellLeft + 4;
    const int right = std::min(left + cell.width - 3, clientRight);
    return wxRect(left, cell.y, std::max(right - left, 0), cell.height);
}

std::optional<int> CellEditorLayout::WidenedWidth(const wxRect& editor, int textWidth, int clientRight) {
    const int wanted = textWidth + kTextMargin;
    if (wanted <= editor.width) return std::nullopt;
    const int right = std::min(editor.x + wanted, clientRight);
    if (right - editor.x <= editor.width) return std::nullopt;
    return right - editor.x;
}

} // namespace zy
