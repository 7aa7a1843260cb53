/*
 * Paints a progress bar from two PNG pictures, a bar and a frame, together with a range and a
 * position. The setters store their numbers unchecked and ask for a repaint; OnPaint then hands
 * everything to ProgressPainter::Render at the current client width.
 */
#include "app/controls/CZyProgress.h"

#include "app/controls/PngResource.h"
#include "app/controls/ProgressPainter.h"

#include <wx/dcbuffer.h>

namespace zy {

bool CZyProgress::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    Bind(wxEVT_PAINT, &CZyProgress::OnPaint, this);
    return true;
}

int CZyProgress::LoadImages() {
    LoadPngResource(m_bar, 3308, false);
    LoadPngResource(m_frame, 3309, false);
    if (m_bar.IsOk() && m_frame.IsOk()) {
        // Only the height comes from the frame picture, the width stays as it was. Both pictures
        // must have loaded.
        SetSize(wxSize(GetClientSize().x, m_frame.GetHeight()));
        SetMinSize(GetSize());
    }
    return 1;
}

void CZyProgress::SetRange(int min, int max) {
    m_min = min;
    m_max = max;
    Refresh();
}

int CZyProgress::SetPos(int value) {
    const int previous = m_position;
    m_position = value;
    Refresh();
    return previous;
}

void CZyProgress::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (size.x <= 0) return;
    dc.DrawBitmap(wxBitmap(ProgressPainter::Render(m_frame, m_bar, size.x, m_min, m_max, m_position)), 0, 0);
}

} // namespace zy
