/*
 * Builds the form for the operation sizes, the median choice, the reference white and the twelve
 * coefficients, and edits its own copy of the settings record. The constructor ties each number
 * edit to an entry of MuraDetailFields by position. TransferDataToWindow fills the controls from
 * the copy, and TransferDataFromWindow checks them into a temporary record before replacing it.
 * The caller's record stays as it was until the caller copies the result after OK.
 */
#include "app/mura/window/CMuraDetailDialog.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/mura/window/MuraContentFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {
namespace {
constexpr int kRow = 30;
} // namespace

CMuraDetailDialog::CMuraDetailDialog(wxWindow* parent, const MuraSettingsRecord& settings,
                                     const TextSource* texts, UserMessages& messages)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_MURA_DETAIL_TITLE>, wxSize(856, 478), texts),
      m_settings(settings), m_messages(messages) {
    // Laid out for 96 dpi; a larger text resolution enlarges it alike.
    const int dpi = TextDpi(this);
    // Whole-number scaling that cuts fractions: 30 at 144 dpi gives 45, and 22 at 120 dpi gives
    // 27, not 27.5.
    auto s = [dpi](int pixels) { return pixels * dpi / 96; };
    SetClientSize(s(856), s(478));
    // The offsets used below rest on the order of this list: 0 to 2 are the sizes, 3 to 5 the
    // reference white, 6 to 17 the coefficients. Reordering the list would bind edits to the wrong
    // settings.
    const auto& fields = MuraDetailFields();
    // Operation group
    new CZyGroupBox(this, 1042, TextPlaceholder<res::IDS_MURA_OPERATION>, wxPoint(s(16), s(16)),
                    wxSize(s(404), s(166)));
    for (int row = 0; row < 3; ++row) {
        const int y = 44 + row * kRow;
        // The label's string id is counted up from the first row's, so the three ids have to stay
        // consecutive and in the order of the fields.
        new wxStaticText(this, 1043 + row, wxString::Format("{{%d}}", res::IDS_MURA_OPERATION_WIDTH + row),
                         wxPoint(s(28), s(y + 3)), wxSize(s(190), s(22)));
        m_edits.Add(
            MuraNumberEdits::MakeEdit(this, 1047 + row, wxPoint(s(226), s(y)), wxSize(s(130), s(22)), 2),
            fields[row]);
        new wxStaticText(this, 1108 + row, TextPlaceholder<res::IDS_UNIT_MM>, wxPoint(s(364), s(y + 3)),
                         wxSize(s(40), s(22)));
    }
    new wxStaticText(this, 1046, TextPlaceholder<res::IDS_MURA_MEDIAN>, wxPoint(s(28), s(44 + 3 * kRow + 3)),
                     wxSize(s(190), s(22)));
    m_median = new CZyCMBox;
    // as high as the edits beside it
    m_median->Create(this, kMedianList, wxPoint(s(226), s(44 + 3 * kRow)), wxSize(s(130), s(22)),
                     wxArrayString(), wxCB_READONLY);
    m_median->LoadImages(0);

    // Reference group
    new CZyGroupBox(this, 1041, TextPlaceholder<res::IDS_MURA_REFERENCE>, wxPoint(s(436), s(16)),
                    wxSize(s(404), s(166)));
    m_common = new CZyCKBox(this, kCommonValue, TextPlaceholder<res::IDS_MURA_COMMON_VALUE>,
                            wxPoint(s(448), s(44)), wxSize(s(260), s(22)));
    m_common->LoadImages();
    m_common->ScalePictures(dpi); // the box beside the larger caption
    m_common->SetTextGap(s(m_common->TextGap()));
    const int refIds[] = {kReferenceX, kReferenceY, kReferenceZ};
    for (int row = 0; row < 3; ++row) {
        const int y = 44 + (row + 1) * kRow;
        new wxStaticText(this, 1051 + row, wxString::Format("{{%d}}", res::IDS_QUANTITY_X + row),
                         wxPoint(s(448), s(y + 3)), wxSize(s(130), s(22)));
        // Kept apart from m_edits as well, because EnableReference switches these three on and off
        // together.
        m_reference[row] =
            MuraNumberEdits::MakeEdit(this, refIds[row], wxPoint(s(586), s(y)), wxSize(s(130), s(22)), 7);
        m_edits.Add(m_reference[row], fields[3 + row]);
    }
    m_common->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableReference(); });

    // Coefficient groups: GMEV six rows, LEV and CEV three each
    new CZyGroupBox(this, 1038, TextPlaceholder<res::IDS_MURA_GMEV>, wxPoint(s(16), s(190)),
                    wxSize(s(404), s(204)));
    for (int row = 0; row < 6; ++row) {
        const int y = 218 + row * kRow;
        new wxStaticText(this, 1056 + row, wxString::Format("{{%d}}", res::IDS_MURA_LEDGE_AREA + row),
                         wxPoint(s(28), s(y + 3)), wxSize(s(230), s(22)));
        m_edits.Add(
            MuraNumberEdits::MakeEdit(this, 1026 + row, wxPoint(s(266), s(y)), wxSize(s(130), s(22)), 7),
            fields[6 + row]);
    }
    new CZyGroupBox(this, 1039, TextPlaceholder<res::IDS_MURA_LEV>, wxPoint(s(436), s(190)),
                    wxSize(s(404), s(116)));
    new CZyGroupBox(this, 1040, TextPlaceholder<res::IDS_MURA_CEV>, wxPoint(s(436), s(314)),
                    wxSize(s(404), s(116)));
    for (int row = 0; row < 6; ++row) {
        // The last three rows belong to the lower group and start 34 pixels further down: row 2
        // lies at 278 and row 3 at 342, which is 28 below its group's top at 314, as row 0 is
        // below 190.
        const int y = (row < 3 ? 218 : 252) + row * kRow;
        new wxStaticText(this, 1062 + row, wxString::Format("{{%d}}", res::IDS_MURA_LEDGE_AREA + row),
                         wxPoint(s(448), s(y + 3)), wxSize(s(230), s(22)));
        m_edits.Add(
            MuraNumberEdits::MakeEdit(this, 1032 + row, wxPoint(s(686), s(y)), wxSize(s(130), s(22)), 7),
            fields[12 + row]);
    }
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_CANCEL>);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    // the buttons' band below the content, whatever AddOkCancel made of the window's height
    SetClientSize(s(856), s(478));
    MuraContentFrame::PlaceOkCancel(this, Texts(), GetClientSize().x - s(8), s(24),
                                    GetClientSize().y - s(20));
}

void CMuraDetailDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    const wxSize client = GetClientSize();
    const int dpi = TextDpi(this);
    const int margin = 8 * dpi / 96;
    // This rectangle is given by two inclusive corners, hence the -1: a client area of 856 x 478
    // at 96 dpi gives (8,8) to (847,437), so 840 x 430 pixels.
    MuraContentFrame::Paint(
        dc, wxRect(wxPoint(margin, margin), wxPoint(client.x - margin - 1, client.y - 40 * dpi / 96 - 1)),
        offset);
}

// The reference white can be typed only while the common value is unchecked. This runs on each
// click of the box and again after the settings are shown, since SetCheck is a change made by
// code.
void CMuraDetailDialog::EnableReference() {
    for (ZyEditBox* edit : m_reference)
        edit->Enable(m_common->GetCheck() == 0);
}

bool CMuraDetailDialog::TransferDataToWindow() {
    m_edits.Show(m_settings);
    // Emptied first, so that a second transfer does not double the entries. Without texts both
    // entries are still added, blank, which keeps the selection index meaningful.
    m_median->Clear();
    auto text = [this](int id) {
        return wxString::FromUTF8(Texts() ? Texts()->String(id).value_or("") : std::string());
    };
    m_median->Append(text(res::IDS_NONE));
    m_median->Append(text(res::IDS_MURA_MEDIAN_ON));
    // the evaluator filters for every choice but 0
    m_median->SetSelection(m_settings.OperationMedianFilter != 0 ? 1 : 0);
    m_common->SetCheck(m_settings.UseCommonValue ? 1 : 0);
    EnableReference();
    return true;
}

bool CMuraDetailDialog::TransferDataFromWindow() {
    // Values go into a copy, so when Take refuses one, m_settings keeps all its former values, not
    // a mix of old and new.
    MuraSettingsRecord taken = m_settings;
    if (!m_edits.Take(taken, m_messages)) return false;
    // The median comes back as 0 or 1: a stored 3 is shown as the second entry and returns as 1,
    // and no selection returns as 0.
    taken.OperationMedianFilter = m_median->GetSelection() == 1 ? 1 : 0;
    taken.UseCommonValue = m_common->GetCheck();
    m_settings = taken;
    return true;
}

} // namespace zy
