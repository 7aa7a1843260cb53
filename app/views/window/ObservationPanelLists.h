#pragma once

namespace zy {

class CImgViewDlg;

// The observation panel's lists filled from the view's settings and the colour image: the region
// list's rows, the spot tabs, and the result table of the selected tab's spots.
class ObservationPanelLists {
public:
    explicit ObservationPanelLists(CImgViewDlg& panel) : m_panel(panel) {}

    int FillSpotList(int rebuild);
    int BuildSpotTabs();
    int FillSpotResultList(int rebuildColumns);

private:
    CImgViewDlg& m_panel;
};

} // namespace zy
