#pragma once

#include "app/controls/SkinnedToggle.h"

namespace zy {

// The skinned check box of the dialogs. It flips at the mouse press (and at the release of Space) and
// tells its owner at once with wxEVT_CHECKBOX, so a dialog never holds a state it was not told about,
// also when the mouse is released outside the box.
class CZyCKBox : public SkinnedToggle {
public:
    CZyCKBox() = default;
    CZyCKBox(wxWindow* parent, wxWindowID id, const wxString& caption = {},
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize) {
        Create(parent, id, caption, pos, size);
    }

    // Loads the pictures 3262 (unchecked), 3263 (checked) and 3264 (disabled). The box keeps its size.
    int LoadImages();

    int GetCheck() const { return m_checked; }
    // Set by the program: repaints, no notification.
    void SetCheck(int checked);
    bool IsChecked() const { return m_checked == 1; }

protected:
    bool Checked() const override { return m_checked == 1; }
    void Pressed() override;
    bool SpaceDown() override { return true; }
    void SpaceUp() override;

private:
    void Flip();

    int m_checked = 0;
};

} // namespace zy
