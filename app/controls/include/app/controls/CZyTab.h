#pragma once

#include "app/controls/SkinnedButton.h"

#include <wx/bitmap.h>

namespace zy {

// One tab of a tab row as a skinned button: a state picture with alpha over the owner's background,
// an optional small icon at its left and a caption. The owner marks the current tab (SetSelected) and
// may hand each tab the piece of its own background behind it (CaptureBackground); until it does, the
// tab shows what its background provider paints. With a notify window, Space sends that window a
// wxEVT_BUTTON with the notify id; without one, Space works as on a push button.
class CZyTab : public SkinnedButton {
public:
    CZyTab() = default;
    CZyTab(wxWindow* parent, wxWindowID id, const wxString& caption = {},
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize) {
        Create(parent, id, caption, pos, size);
    }

    // Slots 0 normal, 1 selected, 2 hover, 3 disabled (0 = none); the tab takes slot 0's size. Returns 1.
    int LoadImages(unsigned normal, unsigned selected, unsigned hover, unsigned disabled);
    // Icon slots 0 normal, 1 selected, 3 disabled, drawn at iconX. Returns 1.
    int LoadIconImages(int iconX, unsigned normal, unsigned selected, unsigned disabled);
    // The pictures and icons drawn for 96 dpi enlarged by textDpi / 96, to hold a larger caption; the
    // tab takes the new size. Call after loading.
    void ScalePictures(int textDpi);
    // Copies the tab-sized area at (x, y) of dc (a memory context holding the owner's painted
    // background) as the tab's background from now on.
    void CaptureBackground(wxDC& dc, int x, int y);
    bool BackgroundSupplied() const { return m_supplied; }

    void SetSelected(bool selected) {
        m_selected = selected;
        Refresh();
    }
    bool IsCurrentTab() const { return m_selected; }
    void SetNotify(wxWindow* window, int id) {
        m_notifyWindow = window;
        m_notifyId = id;
    }
    int IconX() const { return m_iconX; }
    int IconWidth() const { return m_iconWidth; }

protected:
    void DrawFace(wxDC& dc, const wxImage& background, int slot) override;
    bool OwnKey(wxKeyEvent& event) override;

private:
    bool m_selected = false;
    bool m_supplied = false;
    wxBitmap m_background;
    wxImage m_icons[4];
    int m_iconX = 0, m_iconWidth = 0, m_iconHeight = 0;
    wxWindow* m_notifyWindow = nullptr;
    int m_notifyId = 0;
};

} // namespace zy
