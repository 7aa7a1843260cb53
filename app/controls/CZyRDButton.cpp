#include "app/controls/CZyRDButton.h"

#include "app/controls/PngResource.h"

#include <vector>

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

bool CZyRDButton::OwnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool forward = key == WXK_RIGHT || key == WXK_DOWN;
    if (!forward && key != WXK_LEFT && key != WXK_UP) return false;
    if (event.HasAnyModifiers()) return false;
    // the ring in order from this button; the previous one is the last usable before coming back
    std::vector<CZyRDButton*> ring;
    for (RadioRingNode* node = Next(); node != nullptr && node != this && ring.size() < kMaxMembers;
         node = node->Next())
        if (auto* button = dynamic_cast<CZyRDButton*>(node);
            button && button->IsShown() && button->IsEnabled())
            ring.push_back(button);
    if (ring.empty()) return true;
    // as on the desktop: the radio the arrow moves to is the one chosen
    CZyRDButton* target = forward ? ring.front() : ring.back();
    target->SetFocus();
    target->Pressed();
    return true;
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
