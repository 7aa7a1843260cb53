#include "app/mura/window/CMuraProcessingOptions.h"

#include "app/controls/ZyEditBox.h"
#include "app/mura/window/MuraContentFrame.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {
namespace {
// Rows from (16, 16), 8 pixels apart; the frame 8 pixels around them; the buttons 8 below it.
const wxRect kFrame(wxPoint(8, 8), wxPoint(16 + 250 + 8 + 130 + 8 + 40 + 8 - 1, 16 + 3 * 22 + 2 * 8 + 8 - 1));
constexpr int kButtonsTop = 16 + 3 * 22 + 2 * 8 + 8 + 8;
} // namespace

CMuraProcessingOptions::CMuraProcessingOptions(wxWindow* parent, const MuraSettingsRecord& settings,
                                               const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, "{{40001}}", wxSize(kFrame.GetRight() + 1 + 16, kButtonsTop + 24 + 24),
               texts),
      m_settings(settings) {
    const int labels[] = {40002, 40003, 40004};
    const int edits[] = {kWidthEdit, kHeightEdit, kDistanceEdit};
    for (int row = 0; row < 3; ++row) {
        const int y = 16 + row * 30;
        new wxStaticText(this, 1111 + row, wxString::Format("{{%d}}", labels[row]), wxPoint(16, y + 3),
                         wxSize(250, 22));
        ZyEditBox* edit = MuraNumberEdits::MakeEdit(this, edits[row], wxPoint(274, y), wxSize(130, 22), 2);
        m_edits.Add(edit, MuraOperationFields()[row]);
        new wxStaticText(this, 1108 + row, "{{61233}}", wxPoint(412, y + 3), wxSize(40, 22));
    }
    AddOkCancel("{{632}}", "{{633}}");
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    // Cancel right-aligned with the frame, OK 24 pixels to its left
    const int right = GetClientSize().x - (kFrame.GetRight() + 1);
    MuraContentFrame::PlaceOkCancel(this, right + 100 + 24 + 100, right + 100, kButtonsTop);
}

void CMuraProcessingOptions::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    MuraContentFrame::Paint(dc, kFrame, offset);
}

bool CMuraProcessingOptions::TransferDataToWindow() {
    m_edits.Show(m_settings);
    return true;
}

bool CMuraProcessingOptions::TransferDataFromWindow() {
    return m_edits.Take(m_settings, Texts());
}

} // namespace zy
