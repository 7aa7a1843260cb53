/*
 * Shows the calibration notice and lets the user put it off by a period from a list. Run() asks
 * the model first and opens the window only if the notice is to be shown. The choice travels as a
 * list index: TransferDataToWindow selects m_choice, and OK reads it back through
 * TransferDataFromWindow before handing it to the model's Postpone. The window's size comes from
 * its controls, so LayoutControls runs after they have been created and given their texts.
 */
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCMBox.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kMargin = 8;
// The order matters: the row's index goes unchanged to Postpone, so row 0 must be the model's
// first choice and row 2 its third. The number of rows has to agree with
// MaintenanceSchedule::kChoiceCount, which bounds the index on the way back.
constexpr int kChoiceTexts[] = {res::IDS_POSTPONE_1_DAY, res::IDS_POSTPONE_7_DAYS, res::IDS_POSTPONE_30_DAYS,
                                res::IDS_POSTPONE_6_MONTHS, res::IDS_POSTPONE_1_YEAR};
} // namespace

PeriodicCalibrationNotificationPostpone::PeriodicCalibrationNotificationPostpone(
    wxWindow* parent, const UpkeepServices& services)
    : ZyDialog(parent, 822, "{{183}}", wxSize(400, 200), services.texts), m_services(services),
      m_model(services.facade->Sdk(), *services.settings, {services.showError, services.now}) {
    // The facade and the settings are dereferenced before this body runs, so both must be set in
    // the services.
    m_notice = new wxStaticText(this, IdNotice, "{{181}}");
    m_label = new wxStaticText(this, IdLabel, "{{182}}", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    wxArrayString choices;
    for (int id : kChoiceTexts)
        choices.Add(wxString::FromUTF8(m_services.Text(id)));
    m_choiceBox = new CZyCMBox;
    m_choiceBox->Create(this, IdChoice, wxDefaultPosition, wxSize(140, -1), choices, wxCB_READONLY);
    m_choiceBox->LoadImages(0);
    UpkeepFrame::AddButton(*this, services, kIdOk, res::IDS_DIALOG_OK);
    ApplyTexts();
    LayoutControls();

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        UpkeepFrame::Paint(*this, dc, m_frame);
    });
    // OK stores the postponement after the data exchange; a failed exchange keeps the dialog open.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!Validate() || !TransferDataFromWindow()) return;
            m_model.Postpone(m_choice);
            EndModal(kIdOk);
        },
        kIdOk);
}

void PeriodicCalibrationNotificationPostpone::LayoutControls() {
    m_notice->Move(16, 16);
    const wxRect notice = m_notice->GetRect();
    m_label->Move(notice.x, notice.GetBottom() + 1 + kMargin);
    const wxRect label = m_label->GetRect();
    const int comboHeight = m_choiceBox->GetSize().y;
    // label and list share a middle line
    const int rowTop = label.y;
    m_choiceBox->Move(label.GetRight() + 1 + kMargin, rowTop);
    // The label moves to the middle of the box: for a box 30 high and a label 18 high it goes down
    // by 6. The rectangle was taken before the move, so label.y is still the row's top.
    m_label->Move(label.x, rowTop + (comboHeight - label.height) / 2);
    const wxRect combo = m_choiceBox->GetRect();
    // The frame holds the notice's text too, when that is the wider.
    const int right = std::max(combo.GetRight() + 1, notice.GetRight() + 1 + kMargin) + kMargin;
    // Here right is the first column outside the frame, and the corners of a wxRect are inclusive,
    // hence right - 1.
    m_frame = wxRect(wxPoint(kMargin, kMargin), wxPoint(right - 1, combo.GetBottom() + kMargin));
    // The button is found by its id and used at once, so AddButton must have run before this.
    wxWindow* ok = FindWindow(kIdOk);
    ok->Move(m_frame.GetRight() + 1 - ok->GetSize().x, m_frame.GetBottom() + 1 + kMargin);
    SetClientSize(m_frame.GetRight() + 1 + kMargin,
                  m_frame.GetBottom() + 1 + kMargin + ok->GetSize().y + kMargin);
}

int PeriodicCalibrationNotificationPostpone::Run() {
    // A notice that is not wanted answers like a cancelled one, without showing the window.
    if (!m_model.ShouldShowCalibrationNotice()) return kIdCancel;
    return ShowModal();
}

bool PeriodicCalibrationNotificationPostpone::TransferDataToWindow() {
    m_choiceBox->SetSelection(m_choice);
    return true;
}

bool PeriodicCalibrationNotificationPostpone::TransferDataFromWindow() {
    const int selection = m_choiceBox->GetSelection();
    // GetSelection gives -1 when nothing is selected; the refusal leaves m_choice untouched and
    // keeps the dialog open.
    if (selection < 0 || selection >= MaintenanceSchedule::kChoiceCount) return false;
    m_choice = selection;
    return true;
}

} // namespace zy
