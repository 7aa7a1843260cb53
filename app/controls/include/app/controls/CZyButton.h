#pragma once

#include "app/controls/SkinnedButton.h"

namespace zy {

// The caption-less picture button of tool rows and panes; it can be latched in its pressed look.
class CZyButton : public SkinnedButton {
public:
    CZyButton() = default;
    CZyButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize) {
        Create(parent, id, {}, pos, size);
    }

    // Ids 0 = none. Returns 1.
    int LoadImages(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled,
                   bool focusShowsHover);
    void SetPressed(bool latched);
    bool IsLatched() const { return m_latched; }
    // The pictures drawn for 96 dpi scaled to the text resolution (TextDpi), the button with them.
    void ScalePictures(int textDpi);

protected:
    void DrawFace(wxDC& dc, const wxImage& background, int slot) override;
    bool Latched() const override { return m_latched; }

private:
    bool m_latched = false;
};

} // namespace zy
