/*
 * Asks for the three operation sizes, one row each with label, number edit and unit, and draws a
 * white frame behind the rows. Construction registers each edit with the settings field it stands
 * for, after which showing and taking values go through that one list. Sizes are computed once for
 * 96 dpi and again for the window's own resolution.
 */
#include "app/mura/window/CMuraProcessingOptions.h"

#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/mura/window/MuraContentFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {
namespace {
// At 96 dpi: rows from (16, 16), 8 pixels apart; the frame 8 pixels around them; the buttons 8
// below it. A larger text resolution enlarges all of it alike.
int Scaled(int pixels, int dpi) {
    // Multiplies before dividing: 8 pixels at 120 dpi give 960 / 96 = 10, while 120 / 96 first
    // would truncate to 1 and lose the enlargement.
    return pixels * dpi / 96;
}
// The two-point rectangle includes both corners, hence the - 1: at 96 dpi it runs from (8, 8) to
// (459, 105), and GetRight() + 1 gives the outer edge 460.
wxRect Frame(int dpi) {
    return wxRect(
        wxPoint(Scaled(8, dpi), Scaled(8, dpi)),
        wxPoint(Scaled(16 + 250 + 8 + 130 + 8 + 40 + 8, dpi) - 1, Scaled(16 + 3 * 22 + 2 * 8 + 8, dpi) - 1));
}
int ButtonsTop(int dpi) {
    return Scaled(16 + 3 * 22 + 2 * 8 + 8 + 8, dpi);
}
} // namespace

CMuraProcessingOptions::CMuraProcessingOptions(wxWindow* parent, const MuraSettingsRecord& settings,
                                               const TextSource* texts, UserMessages& messages)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_MURA_OPERATION>,
               wxSize(Frame(96).GetRight() + 1 + 16, ButtonsTop(96) + 24 + 24), texts),
      m_settings(settings), m_messages(messages) {
    const int dpi = TextDpi(this);
    auto s = [dpi](int pixels) { return Scaled(pixels, dpi); };
    const wxRect frame = Frame(dpi);
    SetClientSize(frame.GetRight() + 1 + s(16), ButtonsTop(dpi) + s(24 + 24));
    const int labels[] = {res::IDS_MURA_OPERATION_WIDTH, res::IDS_MURA_OPERATION_HEIGHT,
                          res::IDS_MURA_OPERATION_DISTANCE};
    // The row index pairs this list with the labels and with MuraOperationFields(), so all three
    // must keep the same order or a value lands in another field.
    const int edits[] = {kWidthEdit, kHeightEdit, kDistanceEdit};
    for (int row = 0; row < 3; ++row) {
        const int y = s(16 + row * 30);
        new wxStaticText(this, 1111 + row, wxString::Format("{{%d}}", labels[row]), wxPoint(s(16), y + s(3)),
                         wxSize(s(250), s(22)));
        ZyEditBox* edit =
            MuraNumberEdits::MakeEdit(this, edits[row], wxPoint(s(274), y), wxSize(s(130), s(22)), 2);
        m_edits.Add(edit, MuraOperationFields()[row]);
        new wxStaticText(this, 1108 + row, TextPlaceholder<res::IDS_UNIT_MM>, wxPoint(s(412), y + s(3)),
                         wxSize(s(40), s(22)));
    }
    // Has to precede PlaceOkCancel, which finds the buttons by id and moves nothing when one is
    // absent.
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_DIALOG_CANCEL>);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    // Cancel right-aligned with the frame, OK 24 pixels to its left, in the band below the frame
    SetClientSize(frame.GetRight() + 1 + s(16), ButtonsTop(dpi) + s(24 + 24));
    MuraContentFrame::PlaceOkCancel(this, Texts(), frame.GetRight() + 1, s(24), ButtonsTop(dpi) + s(12));
}

void CMuraProcessingOptions::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    // The base paints first; the other way round it could cover the frame.
    ZyDialog::PaintBackground(dc, offset, size);
    MuraContentFrame::Paint(dc, Frame(TextDpi(this)), offset);
}

bool CMuraProcessingOptions::TransferDataToWindow() {
    m_edits.Show(m_settings);
    return true;
}

bool CMuraProcessingOptions::TransferDataFromWindow() {
    // Refused input returns false and leaves m_settings as it was.
    return m_edits.Take(m_settings, m_messages);
}

} // namespace zy
