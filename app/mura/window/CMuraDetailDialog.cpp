#include "app/mura/window/CMuraDetailDialog.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/ZyEditBox.h"
#include "app/mura/window/MuraContentFrame.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {
namespace {
constexpr int kRow = 30;
} // namespace

CMuraDetailDialog::CMuraDetailDialog(wxWindow* parent, const MuraSettingsRecord& settings,
                                     const TextSource* texts)
    : ZyDialog(parent, wxID_ANY, "{{40000}}", wxSize(856, 478), texts), m_settings(settings) {
    const auto& fields = MuraDetailFields();
    // Operation group
    new CZyGroupBox(this, 1042, "{{40001}}", wxPoint(16, 16), wxSize(404, 166));
    for (int row = 0; row < 3; ++row) {
        const int y = 44 + row * kRow;
        new wxStaticText(this, 1043 + row, wxString::Format("{{%d}}", 40002 + row), wxPoint(28, y + 3),
                         wxSize(190, 22));
        m_edits.Add(MuraNumberEdits::MakeEdit(this, 1047 + row, wxPoint(226, y), wxSize(130, 22), 2),
                    fields[row]);
        new wxStaticText(this, 1108 + row, "{{61233}}", wxPoint(364, y + 3), wxSize(40, 22));
    }
    new wxStaticText(this, 1046, "{{40005}}", wxPoint(28, 44 + 3 * kRow + 3), wxSize(190, 22));
    m_median = new wxChoice(this, kMedianList, wxPoint(226, 44 + 3 * kRow), wxSize(130, -1));

    // Reference group
    new CZyGroupBox(this, 1041, "{{40008}}", wxPoint(436, 16), wxSize(404, 166));
    m_common = new CZyCKBox(this, kCommonValue, "{{40009}}", wxPoint(448, 44), wxSize(260, 22));
    m_common->LoadImages();
    const int refIds[] = {kReferenceX, kReferenceY, kReferenceZ};
    for (int row = 0; row < 3; ++row) {
        const int y = 44 + (row + 1) * kRow;
        new wxStaticText(this, 1051 + row, wxString::Format("{{%d}}", 294 + row), wxPoint(448, y + 3),
                         wxSize(130, 22));
        m_reference[row] = MuraNumberEdits::MakeEdit(this, refIds[row], wxPoint(586, y), wxSize(130, 22), 7);
        m_edits.Add(m_reference[row], fields[3 + row]);
    }
    m_common->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableReference(); });

    // Coefficient groups: GMEV six rows, LEV and CEV three each
    new CZyGroupBox(this, 1038, "{{40010}}", wxPoint(16, 190), wxSize(404, 204));
    for (int row = 0; row < 6; ++row) {
        const int y = 218 + row * kRow;
        new wxStaticText(this, 1056 + row, wxString::Format("{{%d}}", 40011 + row), wxPoint(28, y + 3),
                         wxSize(230, 22));
        m_edits.Add(MuraNumberEdits::MakeEdit(this, 1026 + row, wxPoint(266, y), wxSize(130, 22), 7),
                    fields[6 + row]);
    }
    new CZyGroupBox(this, 1039, "{{40018}}", wxPoint(436, 190), wxSize(404, 116));
    new CZyGroupBox(this, 1040, "{{40017}}", wxPoint(436, 314), wxSize(404, 116));
    for (int row = 0; row < 6; ++row) {
        const int y = (row < 3 ? 218 : 252) + row * kRow;
        new wxStaticText(this, 1062 + row, wxString::Format("{{%d}}", 40011 + row), wxPoint(448, y + 3),
                         wxSize(230, 22));
        m_edits.Add(MuraNumberEdits::MakeEdit(this, 1032 + row, wxPoint(686, y), wxSize(130, 22), 7),
                    fields[12 + row]);
    }
    AddOkCancel("{{632}}", "{{253}}");
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    MuraContentFrame::PlaceOkCancel(this, 232, 108, GetClientSize().y - 32);
}

void CMuraDetailDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    const wxSize client = GetClientSize();
    MuraContentFrame::Paint(dc, wxRect(wxPoint(8, 8), wxPoint(client.x - 8 - 1, client.y - 40 - 1)), offset);
}

void CMuraDetailDialog::EnableReference() {
    for (ZyEditBox* edit : m_reference)
        edit->Enable(m_common->GetCheck() == 0);
}

bool CMuraDetailDialog::TransferDataToWindow() {
    m_edits.Show(m_settings);
    m_median->Clear();
    auto text = [this](int id) {
        return wxString::FromUTF8(Texts() ? Texts()->String(id).value_or("") : std::string());
    };
    m_median->Append(text(245));
    m_median->Append(text(40006));
    m_median->SetSelection(m_settings.OperationMedianFilter == 1 ? 1 : 0);
    m_common->SetCheck(m_settings.UseCommonValue ? 1 : 0);
    EnableReference();
    return true;
}

bool CMuraDetailDialog::TransferDataFromWindow() {
    MuraSettingsRecord taken = m_settings;
    if (!m_edits.Take(taken, Texts())) return false;
    taken.OperationMedianFilter = m_median->GetSelection() == 1 ? 1 : 0;
    taken.UseCommonValue = m_common->GetCheck();
    m_settings = taken;
    return true;
}

} // namespace zy
