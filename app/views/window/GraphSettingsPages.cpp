#include "app/views/window/CAnyTwoPoints.h"
#include "app/views/window/CChromaticityDiagram.h"
#include "app/views/window/CMark.h"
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
    case GraphPage::ColorShift:
    case GraphPage::Contour:
    case GraphPage::Spot:
        return nullptr;
    }
    return nullptr;
}

} // namespace zy
