#pragma once

#include "app/controls/RadioRing.h"
#include "app/controls/SkinnedToggle.h"

namespace zy {

// The skinned radio button. Buttons of one group form a ring (SetNext, or RadioRingNode::LinkCycle);
// checking one clears the others. The press checks it and tells the owner at once with
// wxEVT_RADIOBUTTON; Space checks it on the key down and tells the owner on the key up, also when it
// was checked already.
class CZyRDButton : public SkinnedToggle, public RadioRingNode {
public:
    CZyRDButton() = default;
    CZyRDButton(wxWindow* parent, wxWindowID id, const wxString& caption = {},
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize) {
        Create(parent, id, caption, pos, size);
    }

    // Loads the pictures 3265 (unchecked), 3266 (checked) and 3267 (disabled).
    int LoadImages();
    // Shows that picture instead of the caption. 1, or 0 when the picture is missing (nothing changes).
    int SetIconImage(unsigned id);
    bool IconMode() const { return m_iconMode; }

protected:
    bool Checked() const override { return GetCheck() == 1; }
    void CheckChanged() override { Refresh(); }
    void Pressed() override;
    bool SpaceDown() override;
    void SpaceUp() override;
    bool ShowsFocusWithoutText() const override { return false; }
    // The arrow keys move the focus to the next (Right, Down) or previous (Left, Up) button of the
    // ring that can take it and check it, as a press does.
    bool OwnKeyDown(wxKeyEvent& event) override;
};

} // namespace zy
