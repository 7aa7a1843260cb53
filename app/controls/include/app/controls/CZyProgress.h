#pragma once

#include <wx/control.h>
#include <wx/image.h>

namespace zy {

// The progress bar of the progress dialogs: the frame picture 3309 stretched to the width and the
// bar picture 3308 grown with the position. The owner sets the range and the position.
class CZyProgress : public wxControl {
public:
    CZyProgress() = default;
    CZyProgress(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Loads both pictures and fixes the height to the frame's.
    int LoadImages();
    void SetRange(int min, int max);
    // Returns the previous position.
    int SetPos(int value);
    int GetPos() const { return m_position; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    wxImage m_bar;
    wxImage m_frame;
};

} // namespace zy
