#pragma once

#include <wx/panel.h>

namespace zy {

// The gallery's cursors: every picture of the program's cursor table at 96, 144 and 192 dpi on the
// views' grey, each hot spot marked by a red dot beside the picture's id and role.
class CursorsPage : public wxPanel {
public:
    CursorsPage(wxWindow* parent, const wxPoint& origin);

    static constexpr int kColumns = 5;
    static constexpr int kCellWidth = 250;
    static constexpr int kCellHeight = 110;
    static constexpr int kDpis[] = {96, 144, 192};
    // Where the picture of the n-th cursor of the table at the k-th resolution is drawn.
    static wxPoint PictureOrigin(int n, int k);

private:
    void OnPaint(wxPaintEvent& event);
};

} // namespace zy
