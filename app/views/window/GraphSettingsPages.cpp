/*
 * Turns a page identifier into a new page window of the matching class. Each page gets the parent
 * and services passed in, and as a child window it is deleted along with its parent, so the caller
 * must not delete it separately.
 */
#include "app/views/window/CAnyTwoPoints.h"
#include "app/views/window/CChromaticityDiagram.h"
#include "app/views/window/CColorShift.h"
#include "app/views/window/CContour.h"
#include "app/views/window/CMark.h"
#include "app/views/window/CSpot.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/GraphSettingsPageWindow.h"

namespace zy {

// One line per page window: the dialog makes every page through here.
GraphSettingsPageWindow* CreateGraphSettingsPage(GraphPage page, wxWindow* parent,
                                                 const GraphSettingsServices& services) {
    switch (page) {
    case GraphPage::Chromaticity:
        return new CChromaticityDiagram(parent, services);
    case GraphPage::Marks:
        return new CMark(parent, services);
    case GraphPage::TwoPointLines:
        return new CAnyTwoPoints(parent, services);
    case GraphPage::Tone:
        return new CToneSetting(parent, services);
    case GraphPage::ColorShift:
        return new CColorShift(parent, services);
    case GraphPage::Contour:
        return new CContour(parent, services);
    case GraphPage::Spot:
        return new CSpot(parent, services);
    }
    // Reached when the value matches no case, for example a number cast to GraphPage, and the
    // caller then gets null.
    return nullptr;
}

} // namespace zy
