#pragma once

#include "app/controls/SkinnedButton.h"

namespace zy {

// The captioned skinned button of the dialogs and the command pane: the state picture, stretched
// horizontally when asked, with the window text centred on it. A caption taller than the picture
// (a large font) stretches the picture vertically too; the button then grows about its centre.
class CZyBTButton : public SkinnedButton {
public:
    CZyBTButton() = default;
    CZyBTButton(wxWindow* parent, wxWindowID id, const wxString& caption = {},
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                bool focusShowsHover = true) {
        Create(caption, wxRect(pos, size), parent, id, focusShowsHover);
    }

    bool Create(const wxString& caption, const wxRect& rect, wxWindow* parent, wxWindowID id,
                bool focusShowsHover);

    // stretch 0: the button takes the picture's size; 1: it keeps its width and the picture is
    // stretched to it. Ids 0 = none. Returns 1.
    int LoadImages(int stretch, unsigned normal, unsigned pressed, unsigned hover, unsigned disabled);
    void SetLabel(const wxString& label) override;
    // The pictures drawn for 96 dpi scaled to the text resolution (TextDpi); a stretched button keeps
    // the width it was given, the others take the scaled picture's.
    void ScalePictures(int textDpi);
    // A stretched button takes a new width, its picture stretched to it; the others keep theirs.
    void SetStretchedWidth(int width);

    int DrawWidth() const { return m_drawWidth; }
    int DrawHeight() const { return m_drawHeight; }
    bool Stretch() const { return m_stretch; }
    // Keeps the pressed picture until released again (the chosen tool of a tool row).
    void SetPressed(bool latched);
    bool IsLatched() const { return m_latched; }
    // Where the caption starts, for the pressed shift and tests.
    wxPoint CaptionOrigin(const wxSize& textSize, bool selected) const;

protected:
    void DrawFace(wxDC& dc, const wxImage& background, int slot) override;
    bool Latched() const override { return m_latched; }

private:
    // Height from the caption, centre kept; true when the button's height changed.
    bool FitHeightToCaption();

    bool m_latched = false;
    bool m_stretch = false;
    int m_drawWidth = 0;
    int m_drawHeight = 0;
    // how far the top lies above where a picture-high button would stand
    int m_lift = 0;
};

} // namespace zy
