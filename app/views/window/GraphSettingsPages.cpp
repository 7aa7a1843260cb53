#include "app/views/window/CColorShift.h"
#include "app/views/window/CContour.h"
#include "app/views/window/CSpot.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/GraphSettingsPageWindow.h"

namespace zy {

// One line per page window: the dialog makes every page through here.
GraphSettingsPageWindow* CreateGraphSettingsPage(GraphPage page, wxWindow* parent,
                                                 const GraphSettingsServices& services) {
    switch (page) {
    case GraphPage::Tone:
        return new CToneSetting(parent, services);
    case GraphPage::ColorShift:
        return new CColorShift(parent, services);
    case GraphPage::Contour:
        return new CContour(parent, services);
    case GraphPage::Spot:
        return new CSpot(parent, services);
    case GraphPage::Marks:
    case GraphPage::TwoPointLines:
    case GraphPage::Chromaticity:
        return nullptr;
    }
    return nullptr;
}

} // namespace zy
