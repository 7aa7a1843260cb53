#pragma once

#include <wx/gdicmn.h>

#include <optional>

namespace zy {

// Where the click list's in-place editor sits and how it grows while the user types, in the list's
// client coordinates.
class CellEditorLayout {
public:
    static constexpr int kMinColumnWidth = 5;  // narrower columns are never edited
    static constexpr int kMaxTextLength = 256; // characters the editor takes
    static constexpr int kTextMargin = 5;      // added to the measured text before widening

    // cell: the cell's bounds after it was scrolled into view; clientRight: the list's client right
    // edge. Nothing when the column is too narrow to edit.
    static std::optional<wxRect> EditorRect(const wxRect& cell, int clientRight);

    // The editor's new width once its text measures textWidth pixels; nothing while the text fits.
    static std::optional<int> WidenedWidth(const wxRect& editor, int textWidth, int clientRight);
};

} // namespace zy
