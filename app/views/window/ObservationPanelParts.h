#pragma once

#include "app/views/ObservationPanelLayout.h"

#include <wx/gdicmn.h>

namespace zy {

class CImgViewDlg;

// The observation panel's child windows: made once, placed at the panel's geometry, shown by the
// view mode and the data, and held still while the splitter is dragged.
class ObservationPanelParts {
public:
    explicit ObservationPanelParts(CImgViewDlg& panel) : m_panel(panel) {}

    static wxRect ToWx(const LayoutRect& r);

    void Create();
    void Place();
    int LayoutCrossSections();
    int LayoutChromaticityDiagram();
    int LayoutLists();
    int Show(int showCommand);
    void EnableDuringDrag(bool enable);
    // One splitter drag step to the panel's x.
    void DragSplitterTo(int x);

private:
    CImgViewDlg& m_panel;
};

} // namespace zy
