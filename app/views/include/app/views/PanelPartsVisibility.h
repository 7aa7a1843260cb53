#pragma once

namespace zy {

// Which parts of the observation panel ShowPanelParts shows, by the show command, data presence
// and view mode (0 pseudo colour, 1 cross section, 2 spot, 3 chromaticity).
struct PanelPartsVisibility {
    bool enabled = false; // painting, splitter and context menu
    bool picture = false, colorBar = false, slider = false, limitControls = false;
    bool regionList = false, statistics = false, emptyRegionList = false;
    bool recomputeCrossSections = false;
    bool spotTabs = false, resultList = false, clearSpotTabs = false;
    bool chromaticity = false;
    bool chromaticityTouched = false; // view mode 3 decides the diagram's visibility

    // show: the show command was SW_SHOW; flat: the automatic maximum equals the minimum.
    static PanelPartsVisibility For(bool show, bool dataShown, int viewMode, bool flat);
};

} // namespace zy
