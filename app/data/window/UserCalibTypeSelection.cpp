/*
 * Asks which kind of user calibration to work with, one of four types or a file, and keeps the
 * choice as a number from 1 to 5. The radio buttons report to Choose and the browse button to
 * SelectFile; both end in ShowState, which derives the enabled controls from the kind and the path
 * box. Validate checks once more that a file choice has a path. The path is held twice, in m_path
 * and in the box, and SelectFile changes the two together.
 */
#include "app/data/window/UserCalibTypeSelection.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/TextResolution.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kNoPathText = res::IDS_USERCAL_NO_FILE;
constexpr int kRowHeight = 22;
constexpr int kGap = 8;
} // namespace

UserCalibTypeSelection::UserCalibTypeSelection(wxWindow* parent, const TextSource* texts, Services services)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_PROP_USER_CALIBRATION>, wxSize(400, 300), texts),
      m_services(std::move(services)) {
    const int captions[] = {res::IDS_USERCAL_SINGLE, res::IDS_USERCAL_MULTI3, res::IDS_USERCAL_MULTI4,
                            res::IDS_USERCAL_GAMUT, res::IDS_USERCAL_FROM_FILE};
    // Rows and the caption band follow the font (larger at 144 dpi); at 96 dpi they keep the
    // templates' places.
    const int textHeight = GetCharHeight();
    // Leaves a band above the first radio button for the group's caption: with a text height up to
    // 18, top is 16 + 24 = 40.
    const int left = 16 + kGap, top = 16 + std::max(24, textHeight + 6);
    int rowHeight = std::max(kRowHeight, textHeight + 4);
    // The first pass creates the buttons and finds the tallest, the second places them, because a
    // row's position needs the final height. Only the first carries wxRB_GROUP, which makes the
    // five exclude one another.
    for (int i = 0; i < 5; ++i) {
        const wxString caption =
            wxString::FromUTF8(ExpandPlaceholders("{{" + std::to_string(captions[i]) + "}}", texts));
        m_radios[std::size_t(i)] = new wxRadioButton(this, IdPoint + i, caption, wxDefaultPosition,
                                                     wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        rowHeight = std::max(rowHeight, m_radios[std::size_t(i)]->GetBestSize().y);
        // Kinds count from 1, the buttons from 0; the handler captures its own copy, as i changes
        // with the loop.
        const int kind = i + 1;
        m_radios[std::size_t(i)]->Bind(wxEVT_RADIOBUTTON, [this, kind](wxCommandEvent&) { Choose(kind); });
    }
    int width = 0;
    // With rows 22 high and a gap of 8, the buttons stand at 40, 70, 100, 130 and 160, and the
    // path box follows at 190.
    for (int i = 0; i < 5; ++i) {
        m_radios[std::size_t(i)]->Move(left, top + i * (rowHeight + kGap));
        width = std::max(width, m_radios[std::size_t(i)]->GetBestSize().x);
    }
    const int pathTop = top + 5 * (rowHeight + kGap);
    const int pathHeight = std::max(kRowHeight + 2, textHeight + 6);
    // read-only: it looks so, not white as the boxes that take typing
    m_pathBox = new wxTextCtrl(this, IdPath, wxString(), wxPoint(left, pathTop),
                               wxSize(std::max(width, 240), pathHeight), wxTE_READONLY, wxDefaultValidator,
                               DialogControlColors::kReadOnlyLookName);
    CZyBTButton* select =
        AddButton(IdSelect, TextPlaceholder<res::IDS_BROWSE>,
                  wxPoint(m_pathBox->GetRect().GetRight() + 1 + kGap, pathTop),
                  CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_BROWSE>), 100));
    // a button grown for its caption stands beside the box's top
    select->Move(select->GetPosition().x, pathTop);
    m_select = select;
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SelectFile(); }, IdSelect);
    const int groupRight = select->GetRect().GetRight() + 1 + kGap;
    const int groupBottom = std::max(pathTop + pathHeight, select->GetRect().GetBottom() + 1) + kGap;
    m_group = wxRect(16, 16, groupRight - 16, groupBottom - 16);
    SetClientSize(m_group.GetRight() + 1 + 16, m_group.GetBottom() + 1 + 16 + 24 + 10);
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_DIALOG_CANCEL>);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    // SetValue raises no radio event, so ShowState is called directly. It uses the path box and
    // the browse button, which must exist by now.
    m_radios[0]->SetValue(true);
    ShowState();
}

// A kind outside 1 to 5 is ignored, which also keeps the index into m_radios valid. Setting the
// button here lets a call from code show the same state as a click.
void UserCalibTypeSelection::Choose(int kind) {
    if (kind < 1 || kind > 5) return;
    m_kind = kind;
    m_radios[std::size_t(kind - 1)]->SetValue(true);
    ShowState();
}

// Kinds 1 to 4 need no file, so OK is on at once; kind 5 turns it on only when the box shows a
// path.
void UserCalibTypeSelection::ShowState() {
    const bool file = m_kind == 5;
    m_pathBox->Enable(file);
    m_select->Enable(file);
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Enable(!file || !m_pathBox->GetValue().empty());
}

// Cancelling the chooser keeps the earlier path. Without a testRead service, the chosen file is
// taken as it is.
void UserCalibTypeSelection::SelectFile() {
    if (!m_services.chooseFile) return;
    const std::optional<std::string> chosen = m_services.chooseFile();
    if (!chosen) return;
    // a file that does not read is not offered (its message has been shown)
    if (m_services.testRead && !m_services.testRead(*chosen)) {
        // The earlier path goes too, so a failed choice leaves no file selected and ShowState
        // turns OK off.
        m_path.clear();
        m_pathBox->ChangeValue(wxString());
    } else {
        m_path = *chosen;
        m_pathBox->ChangeValue(wxString::FromUTF8(m_path));
    }
    ShowState();
}

// wxWidgets calls this before the dialog closes with OK, and false keeps it open. Without a
// message service the refusal is silent.
bool UserCalibTypeSelection::Validate() {
    if (m_kind == 5 && m_path.empty()) {
        if (m_services.messages) {
            const std::string text = m_services.messages->Text(kNoPathText).value_or("");
            m_services.messages->Show(kNoPathText, text, MessageIcon::None);
        }
        return false;
    }
    return true;
}

void UserCalibTypeSelection::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(153, 153, 153), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    // The white panel reaches kGap beyond m_group on each side: a group at (16, 16) is drawn from
    // (8, 8), 16 pixels wider and higher.
    dc.DrawRectangle(wxRect(m_group.GetPosition() - wxPoint(kGap, kGap) - offset,
                            m_group.GetSize() + wxSize(2 * kGap, 2 * kGap)));
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    // Drawn after the panel, which would otherwise cover it.
    dc.DrawText(wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_USERCAL_TYPE_GROUP>, Texts())),
                m_group.GetPosition() + wxPoint(4, 2) - offset);
}

} // namespace zy
