#pragma once

#include "app/views/window/MarkListPageWindow.h"

namespace zy {

// The two-point lines page of the graph settings dialog.
class CAnyTwoPoints : public MarkListPageWindow {
public:
    CAnyTwoPoints(wxWindow* parent, const GraphSettingsServices& services)
        : MarkListPageWindow(parent, services, GraphPage::TwoPointLines) {}
};

} // namespace zy
