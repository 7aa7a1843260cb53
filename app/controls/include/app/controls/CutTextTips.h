#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxPropertyGrid;

namespace zy {

// The tool tips of a property grid: the mouse over a name or a value that its row
// (CustomPropertyGridProperty) drew cut shows the whole text; anywhere else no tip shows. The
// toolkit's own tips (help strings, or its guess of a cut text, which it never takes back) stay off.
class CutTextTips {
public:
    // The grid's mouse moves set or clear its tip from then on.
    static void Attach(wxPropertyGrid& grid);
    // The tip for a point of the grid's window: the whole text of a cut name or value, else nothing.
    static wxString At(const wxPropertyGrid& grid, const wxPoint& point);
};

} // namespace zy
