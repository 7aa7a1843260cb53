#pragma once

#include <wx/image.h>

namespace zy {

class CImgViewDlg;
class ObservationPanelPainter;

// The observation panel's picture copies: the picture part (caption, picture, colour bar, cross
// sections) or the chromaticity part, as the panel shows them or for a white page.
class ObservationPanelCopy {
public:
    ObservationPanelCopy(CImgViewDlg& panel, ObservationPanelPainter& painter)
        : m_panel(panel), m_painter(painter) {}

    // The part under the context menu's point (atPoint) or the view mode's part to the clipboard;
    // 0 or 4.
    int ToClipboard(int atPoint);
    wxImage ImageCopy(bool white);
    wxImage ChromaticityCopy(bool white);

private:
    CImgViewDlg& m_panel;
    ObservationPanelPainter& m_painter;
};

} // namespace zy
