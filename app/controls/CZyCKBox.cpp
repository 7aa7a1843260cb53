/*
 * Flips a check state on Pressed and SpaceUp and sends wxEVT_CHECKBOX, while SetCheck stores a
 * state without an event.
 */
#include "app/controls/CZyCKBox.h"

namespace zy {

int CZyCKBox::LoadImages() {
    LoadPictures(3262, 3263, 3264);
    return 1;
}

void CZyCKBox::SetCheck(int checked) {
    m_checked = checked;
    Refresh();
}

void CZyCKBox::Flip() {
    // Toggles between 0 and 1; a stored 2 would become -1.
    m_checked = 1 - m_checked;
    Refresh();
    SendCommand(wxEVT_CHECKBOX);
}

void CZyCKBox::Pressed() {
    Flip();
}

void CZyCKBox::SpaceUp() {
    Flip();
}

} // namespace zy
