#pragma once

#include "app/views/window/MarkListPageWindow.h"

namespace zy {

// The marks page of the graph settings dialog.
class CMark : public MarkListPageWindow {
public:
    CMark(wxWindow* parent, const GraphSettingsServices& services)
        : MarkListPageWindow(parent, services, GraphPage::Marks) {}
};

} // namespace zy
