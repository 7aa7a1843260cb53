#include "app/views/window/GraphSettingsPageWindow.h"

namespace zy {

// One line per page window: the dialog makes every page through here.
GraphSettingsPageWindow* CreateGraphSettingsPage(GraphPage page, wxWindow* parent,
                                                 const GraphSettingsServices& services) {
    (void)parent;
    (void)services;
    switch (page) {
    case GraphPage::Tone:
    case GraphPage::ColorShift:
    case GraphPage::Contour:
    case GraphPage::Marks:
    case GraphPage::TwoPointLines:
    case GraphPage::Spot:
    case GraphPage::Chromaticity:
        return nullptr;
    }
    return nullptr;
}

} // namespace zy
