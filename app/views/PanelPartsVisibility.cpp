/*
 * Turns the view mode and the presence of data into flags for a panel's parts; modes 2 and 3 swap
 * the region list and statistics for parts of their own.
 */
#include "app/views/PanelPartsVisibility.h"

namespace zy {

PanelPartsVisibility PanelPartsVisibility::For(bool show, bool dataShown, int viewMode, bool flat) {
    PanelPartsVisibility v;
    v.enabled = show;
    v.picture = v.colorBar = v.limitControls = dataShown;
    v.slider = dataShown && !flat;
    if (viewMode != 2 && viewMode != 3) {
        v.regionList = v.statistics = true;
        // Without data the list stays shown but is flagged as empty.
        v.emptyRegionList = !dataShown;
    }
    v.recomputeCrossSections = viewMode == 1 && !dataShown;
    if (viewMode == 2) {
        v.spotTabs = v.resultList = true;
        v.clearSpotTabs = !dataShown;
    }
    v.chromaticityTouched = viewMode == 3;
    v.chromaticity = viewMode == 3 && dataShown;
    return v;
}

} // namespace zy
