#include "app/controls/CZyRDButton.h"

#include "app/controls/PngResource.h"

namespace zy {

int CZyRDButton::LoadImages() {
    LoadPictures(3265, 3266, 3267);
    return 1;
}

int CZyRDButton::SetIconImage(unsigned id) {
    wxImage icon;
    LoadPngResource(icon, id, false);
    if (!icon.IsOk()) return 0;
    m_icon = icon;
    m_iconMode = true;
    Refresh();
    return 1;
}

void CZyRDButton::Pressed() {
    SetCheck(1);
    SendCommand(wxEVT_RADIOBUTTON);
}

bool CZyRDButton::SpaceDown() {
    if (GetCheck() == 1) return false;
    SetCheck(1);
    return true;
}

void CZyRDButton::SpaceUp() {
    SendCommand(wxEVT_RADIOBUTTON);
}

} // namespace zy
