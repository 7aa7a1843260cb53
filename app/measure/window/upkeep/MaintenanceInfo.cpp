/*
 * Shows the instrument's identity and calibration dates, and lets the user set the maintenance
 * notice, choose the diagnosis interval and start a self-diagnosis. The data comes from the model,
 * which is also told the user's choices; the window formats and places them. Construction fills
 * the value labels before the layout, because the layout measures their texts. Run then decides
 * whether the dialog appears at all, and the destructor has the model finish and may post a
 * follow-up command.
 */
#include "app/measure/window/upkeep/MaintenanceInfo.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/measure/window/upkeep/MaintenanceExplanation.h"
#include "app/measure/window/upkeep/MaintenanceStart.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kMargin = 8;
constexpr int kClientWidth = 500;
constexpr int kValueWidth = 150; // at least
constexpr int kButtonHeight = 24;
// Each pair is the label's id and the value's id of one row. The row order is shared with
// kLabelTexts and with the indices used in ShowInstrument, so a new or moved row must change in
// all three.
constexpr int kRowIds[7][2] = {{937, 938}, {939, 940}, {941, 942}, {736, 740},
                               {737, 741}, {738, 742}, {739, 743}};
constexpr int kLabelTexts[7] = {res::IDS_MODEL,
                                res::IDS_SERIAL_NUMBER,
                                res::IDS_PROP_FIRMWARE,
                                res::IDS_CALIBRATION_DATE,
                                res::IDS_STANDARD_LENS_DATE,
                                res::IDS_WIDE_LENS_DATE,
                                res::IDS_TELE_LENS_DATE};
} // namespace

// The facade and the settings are dereferenced for the model, so both must be set in the services.
// autoCheck is kept as a reference and read again in Run and in the destructor, so the caller's
// variable must outlive the dialog.
MaintenanceInfo::MaintenanceInfo(wxWindow* parent, const UpkeepServices& services, int& autoCheck)
    : ZyDialog(parent, 733, TextPlaceholder<res::IDS_PROP_GROUP_INSTRUMENT>, wxSize(kClientWidth, 400),
               services.texts),
      m_services(services), m_autoCheck(autoCheck),
      m_model(*services.facade, *services.settings, {services.showError, services.now}) {
    BuildControls();
    // Must come before LayoutControls, which takes the value column's width from these texts.
    ShowInstrument();
    LayoutControls();
    ShowLastDiagnosisDate();
    // Decided once here; Run uses this answer and does not ask the model again.
    m_due = m_model.IsDiagnosisDue();
}

// Finishing belongs to destruction, not to the OK button, so it also happens when Run returned
// without showing the dialog or the user left it another way. The command is posted only if the
// model's Finish asks for it and the caller supplied postCommand.
MaintenanceInfo::~MaintenanceInfo() {
    if (m_model.Finish(m_autoCheck) && m_services.postCommand)
        m_services.postCommand(kCalibrationNoticeCommand);
}

// When the model's rule says to close unshown, the caller gets kIdCancel, the same answer as for a
// cancelled dialog.
int MaintenanceInfo::Run() {
    if (MaintenanceInfoModel::CloseUnshown(m_due, m_autoCheck)) return kIdCancel;
    return ShowModal();
}

void MaintenanceInfo::BuildControls() {
    m_calibrationGroup =
        new CZyGroupBox(this, IdCalibrationGroup, TextPlaceholder<res::IDS_PROP_GROUP_INSTRUMENT>);
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        // The label starts as the string id between double braces, the run-time counterpart of
        // TextPlaceholder, since the id comes from a table here.
        m_labels[row] =
            new wxStaticText(this, kRowIds[row][0], "{{" + std::to_string(kLabelTexts[row]) + "}}");
        m_values[row] = new wxStaticText(this, kRowIds[row][1], ": ", wxDefaultPosition, wxDefaultSize,
                                         wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    }
    m_notices = new CZyCKBox(this, IdNotices, TextPlaceholder<res::IDS_MAINTENANCE_NOTICES>);
    m_notices->LoadImages();

    m_diagnosisGroup =
        new CZyGroupBox(this, IdDiagnosisGroup, TextPlaceholder<res::IDS_SELF_DIAGNOSIS_GROUP>);
    m_explanationGroup =
        new CZyGroupBox(this, IdExplanationGroup, TextPlaceholder<res::IDS_DIAGNOSIS_ABOUT_GROUP>);
    m_summary = new wxTextCtrl(
        this, IdSummary, wxString::FromUTF8(m_services.Text(res::IDS_DIAGNOSIS_SUMMARY)), wxDefaultPosition,
        wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxBORDER_NONE);
    m_summary->SetBackgroundColour(*wxWHITE);
    m_explanation = UpkeepFrame::AddButton(*this, m_services, IdExplanation, res::IDS_DIAGNOSIS_DETAILS);
    m_intervalGroup = new CZyGroupBox(this, IdIntervalGroup, TextPlaceholder<res::IDS_DIAGNOSIS_INTERVAL>);
    wxArrayString intervals;
    // The entries follow the order of kIntervals, so a list index can go to the model as it is.
    // Sorting the list would break that.
    for (int days : MaintenanceInfoModel::kIntervals)
        intervals.Add(wxString::Format("%d", days) + wxString::FromUTF8(m_services.Text(res::IDS_DAYS)));
    m_interval = new CZyCMBox;
    m_interval->Create(this, IdInterval, wxDefaultPosition, wxSize(120, -1), intervals, wxCB_READONLY);
    m_interval->LoadImages(0);
    m_lastLabel = new wxStaticText(this, IdLastLabel, TextPlaceholder<res::IDS_LAST_DIAGNOSIS>);
    m_lastDate = new wxStaticText(this, IdLastDate, ": ");
    m_start = UpkeepFrame::AddButton(*this, m_services, IdStartDiagnosis, res::IDS_RUN_DIAGNOSIS);
    m_close = UpkeepFrame::AddButton(*this, m_services, IdClose, res::IDS_OK);
    // Return presses it from the notice box and the interval list, as the dialog's OK.
    SetDefaultItem(m_close);
    // Comes after all the controls exist and before LayoutControls measures their labels.
    ApplyTexts();

    // A new interval reaches the model at once, whereas the notice box is read only in
    // TransferDataFromWindow, when the close button is pressed.
    m_interval->Bind(wxEVT_COMBOBOX,
                     [this](wxCommandEvent&) { m_model.SelectInterval(m_interval->GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExplanation(); }, IdExplanation);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartDiagnosis(); }, IdStartDiagnosis);
    // The close button is the dialog's OK: data exchange, then the end.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Validate() && TransferDataFromWindow()) EndModal(kIdOk);
        },
        IdClose);
}

void MaintenanceInfo::ShowInstrument() {
    // Everything shown comes from this one reading. Each value text starts with ": " to separate
    // it from its label in the column to the left.
    const MaintenanceInfoModel::InstrumentView view = m_model.ReadInstrument();
    m_values[0]->SetLabel(": " + wxString::FromUTF8(m_services.Text(view.modelTextId)));
    m_values[1]->SetLabel(wxString::Format(": %d", view.serial));
    m_values[2]->SetLabel(": " + wxString::FromUTF8(view.firmware));
    for (std::size_t i = 0; i < view.dates.size(); ++i) {
        const auto& cell = view.dates[i];
        std::string text;
        switch (cell.kind) {
        case MaintenanceInfoModel::DateCell::Kind::NotConnected:
            text = "not connected";
            break;
        case MaintenanceInfoModel::DateCell::Kind::Missing:
            text = m_services.Text(MaintenanceInfoModel::kMissingCalibration);
            break;
        case MaintenanceInfoModel::DateCell::Kind::Date:
            text = MaintenanceSchedule::ShortDateText(cell.date);
            break;
        }
        // The dates follow model, serial number and firmware, so date 0 belongs to row 3 and date
        // 3 to row 6, the last one.
        m_values[3 + i]->SetLabel(": " + wxString::FromUTF8(text));
    }
    // A negative selection means that the model has no matching entry; the list is then left as it
    // was created.
    if (m_model.IntervalSelection() >= 0) m_interval->SetSelection(m_model.IntervalSelection());
}

// Works from top to bottom: y runs down the window and ey down the nested explanation group. Each
// group is sized after its content, once the height is known.
void MaintenanceInfo::LayoutControls() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int line = dc.GetCharHeight();
    const int band = CZyGroupBox::CaptionBandBottom(0, line) + 4;
    // Small fonts still get rows 16 pixels high.
    const int rowHeight = std::max(line, 16);

    // Widths follow the texts, so that larger fonts (144 dpi) widen the window instead of clipping.
    int labelWidth = 0, valueWidth = kValueWidth;
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        labelWidth = std::max(labelWidth, dc.GetTextExtent(m_labels[row]->GetLabel()).x);
        valueWidth = std::max(valueWidth, dc.GetTextExtent(m_values[row]->GetLabel()).x + 8);
    }
    labelWidth += 4;
    const int checkWidth = dc.GetTextExtent(m_notices->GetLabel()).x + 28;
    // The wider of the standard width, 500 - 16 = 484, and the longest row. With a label of 120, a
    // value of 150 and a check box of 160 the row needs 16 + 120 + 150 + 8 + 160 + 16 = 470, so
    // 484 stays; a label of 200 makes it 550.
    const int width =
        std::max(kClientWidth - 2 * kMargin, 16 + labelWidth + valueWidth + kMargin + checkWidth + 16);
    const int left = kMargin + 16;
    int y = kMargin + band + kMargin;
    // Calibration group: labels in one column, values beside them, the check box after the overall date.
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        m_labels[row]->SetSize(left, y, labelWidth, rowHeight);
        m_values[row]->SetSize(left + labelWidth, y, valueWidth, rowHeight);
        // Rows are 8 pixels apart; the last is followed by 16 to the group's lower edge.
        y += rowHeight + (row + 1 < m_labels.size() ? kMargin : 16);
    }
    const wxRect overall = m_values[3]->GetRect();
    // GetRight is the last pixel inside the value, hence the + 1. Starting 2 pixels higher and
    // being 4 taller centres the box on its row.
    m_notices->SetSize(overall.GetRight() + 1 + kMargin, overall.y - 2, checkWidth,
                       std::max(20, rowHeight + 4));
    const int calibrationHeight = y - kMargin + 2;
    m_calibrationGroup->SetSize(kMargin, kMargin, width, calibrationHeight);

    // Self-diagnosis group.
    const int groupTop = kMargin + calibrationHeight + kMargin;
    const int innerLeft = kMargin + 2, innerRight = kMargin + width - 2;
    y = groupTop + band;
    const int explanationWidth = innerRight - innerLeft - 2 * kMargin;
    const int explanationTop = y;
    int ey = explanationTop + band;
    const int summaryHeight = 3 * line + 6; // three lines of the summary
    m_summary->SetSize(innerLeft + kMargin + 2 + kMargin, ey, explanationWidth - 4 - 2 * kMargin,
                       summaryHeight);
    ey += summaryHeight + kMargin;
    m_explanation->Move(innerLeft + kMargin + explanationWidth - 2 - kMargin - m_explanation->GetSize().x,
                        ey);
    ey += kButtonHeight + kMargin;
    m_explanationGroup->SetSize(innerLeft + kMargin, explanationTop, explanationWidth, ey - explanationTop);
    y = ey;

    const int comboHeight = m_interval->GetSize().y;
    const int intervalHeight = band + comboHeight + 16 + 2;
    m_intervalGroup->SetSize(innerLeft + kMargin, y, explanationWidth, intervalHeight);
    m_interval->Move(innerLeft + kMargin + explanationWidth - 2 - kMargin - m_interval->GetSize().x,
                     y + band);
    y += intervalHeight + kMargin;

    // The last-diagnosis row; English labels are given 20 more pixels.
    const int extra = Texts() && Texts()->Language() == UiLanguage::English ? 20 : 0;
    const int lastWidth = dc.GetTextExtent(m_lastLabel->GetLabel()).x + 4 + extra;
    // Centres the text row on the start button beside it: a row of 16 in a button height of 24
    // starts 4 pixels lower.
    const int rowTop = y + (kButtonHeight - rowHeight) / 2;
    m_lastLabel->SetSize(innerLeft + 16, rowTop, lastWidth, rowHeight);
    m_lastDate->SetSize(innerLeft + 16 + lastWidth, rowTop, valueWidth, rowHeight);
    m_start->Move(innerRight - kMargin - m_start->GetSize().x, y);
    y += kButtonHeight + kMargin;
    const int diagnosisHeight = y - groupTop + 2;
    m_diagnosisGroup->SetSize(kMargin, groupTop, width, diagnosisHeight);

    m_close->Move(kMargin + width - m_close->GetSize().x, groupTop + diagnosisHeight + kMargin);
    // The 56 are four margins of 8 (above, between the groups, over and under the button) and the
    // button's 24.
    SetClientSize(width + 2 * kMargin, calibrationHeight + diagnosisHeight + 56);
}

void MaintenanceInfo::ShowLastDiagnosisDate() {
    // With no date known, the label keeps the ": " it was created with.
    if (const auto date = m_model.LastDiagnosisDate())
        m_lastDate->SetLabel(": " + wxString::FromUTF8(MaintenanceSchedule::ShortDateText(*date)));
}

bool MaintenanceInfo::TransferDataToWindow() {
    m_notices->SetCheck(m_model.NoticeChecked());
    return true;
}

bool MaintenanceInfo::TransferDataFromWindow() {
    m_model.SetNoticeChecked(m_notices->GetCheck());
    return true;
}

// The row is not checked; it must be one of 0 to 6, counted from the top.
wxString MaintenanceInfo::ValueText(int row) const {
    return m_values[static_cast<std::size_t>(row)]->GetLabel();
}

wxString MaintenanceInfo::LastDiagnosisText() const {
    return m_lastDate->GetLabel();
}

void MaintenanceInfo::OnExplanation() {
    MaintenanceExplanation dialog(this, m_services);
    dialog.ShowModal();
}

void MaintenanceInfo::OnStartDiagnosis() {
    MaintenanceStart dialog(this, m_services);
    // Only a diagnosis that ended with kIdOk makes the date worth reading again. The label keeps
    // the width that the layout gave it.
    if (dialog.ShowModal() == kIdOk) ShowLastDiagnosisDate();
}

} // namespace zy
