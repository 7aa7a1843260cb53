/*
 * Shows the data settings as a modal dialog with four tabbed pages, built on a DataSettingModel
 * that holds the values and the range rules. The page builders fill the controls from the model;
 * radio buttons and check boxes write back at once, while text boxes are read only by
 * ReadControls. That happens on a tab change and in Validate, and a bad entry there brings up the
 * page it is on. After OK, RunForNextMeasurement turns the model into a record for the caller.
 */
#include "app/data/DataSetting.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

namespace zy {

namespace {

constexpr int kTabId = 350;
const int kSizes[3] = {980, 490, 196};

wxString Format(const char* format, double value) {
    return wxString::Format(format, value);
}

// Accepts the text only if the whole of it is a number: strtod stops at the 'a' of "12a", so end
// does not reach the terminator. The text is trimmed first because strtod skips leading blanks but
// not trailing ones.
bool ParseNumber(const wxTextCtrl* box, double& value) {
    const std::string text = box->GetValue().Trim().Trim(false).ToStdString();
    // Without this test an empty box would pass as 0, since strtod would leave end at the
    // terminator.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

} // namespace

// The notebook has to exist before the pages, which are created as its children. The order of the
// AddPage calls gives the page numbers 0 to 3 that ReadControls and the model's RangeError rely
// on.
DataSetting::DataSetting(wxWindow* parent, const TextSource* texts, DataSettingModel model)
    : ZyDialog(parent, wxID_ANY, "{{611}}", wxSize(660, 380), texts), m_model(std::move(model)) {
    const wxSize client = GetClientSize();
    m_tabs = new wxNotebook(this, kTabId, wxPoint(10, 10), wxSize(client.x - 20, client.y - 54));
    m_tabs->AddPage(BuildSizePage(), wxString::FromUTF8(Text(169)));
    m_tabs->AddPage(BuildInvalidPixelPage(), wxString::FromUTF8(Text(82)));
    m_tabs->AddPage(BuildCorrectionPage(), wxString::FromUTF8(Text(61375)));
    m_tabs->AddPage(BuildLuminancePage(), wxString::FromUTF8(Text(84)));
    // Bound once the pages stand, because ReadControls touches boxes on three of them. It has
    // already validated the model when ChangePage runs; an error returned by ChangePage converts
    // to true and vetoes as well.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        if (!ReadControls(true) || m_model.ChangePage(event.GetSelection())) {
            event.Veto();
        }
    });
    AddOkCancel("{{632}}", "{{633}}");
    ShowEnabling();
}

// Returns 1 and replaces record after OK; on any other result returns 0 and leaves record
// untouched, since the dialog works on its own model.
int DataSetting::RunForNextMeasurement(wxWindow* parent, const TextSource* texts, DataSettingsRecord& record,
                                       int mode) {
    DataSetting dialog(parent, texts, DataSettingModel::ForNextMeasurement(record, mode));
    if (dialog.ShowModal() != kIdOk) {
        return 0;
    }
    record = dialog.Model().MakeRecord();
    return 1;
}

std::string DataSetting::Text(int id) const {
    return ExpandPlaceholders("{{" + std::to_string(id) + "}}", Texts());
}

wxWindow* DataSetting::BuildSizePage() {
    auto* page = new wxPanel(m_tabs);
    page->SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(page, 840, wxString::FromUTF8(Text(170))), 1, wxALIGN_CENTER_VERTICAL);
    const int current = m_model.size.current == 490 ? 86 : m_model.size.current == 196 ? 87 : 85;
    top->Add(new wxStaticText(page, 841, wxString::FromUTF8(Text(current))), 0, wxALIGN_CENTER_VERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 10);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxString::FromUTF8(Text(88)));
    const int captions[3] = {85, 86, 87};
    for (int i = 0; i < 3; ++i) {
        m_sizeRadios[std::size_t(i)] =
            new wxRadioButton(group->GetStaticBox(), 837 + i, wxString::FromUTF8(Text(captions[i])),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_sizeRadios[std::size_t(i)]->Enable(m_model.SizeChoiceEnabled(kSizes[i]));
        m_sizeRadios[std::size_t(i)]->SetValue(m_model.size.chosen == kSizes[i]);
        const int size = kSizes[i];
        m_sizeRadios[std::size_t(i)]->Bind(wxEVT_RADIOBUTTON,
                                           [this, size](wxCommandEvent&) { m_model.size.chosen = size; });
        group->Add(m_sizeRadios[std::size_t(i)], 0, wxALL, 5);
    }
    column->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    page->SetSizer(column);
    return page;
}

wxWindow* DataSetting::BuildInvalidPixelPage() {
    auto* page = new wxPanel(m_tabs);
    page->SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_invalidOn = new wxCheckBox(page, 846, wxString::FromUTF8(Text(89)));
    m_invalidOn->SetValue(m_model.invalidPixels.on == 1);
    m_invalidOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.invalidPixels.on = m_invalidOn->GetValue() ? 1 : 0;
        ShowEnabling();
    });
    column->Add(m_invalidOn, 0, wxALL, 10);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxString::FromUTF8(Text(967)));
    const int captions[3] = {90, 294, 296};
    for (int i = 0; i < 3; ++i) {
        m_channelRadios[std::size_t(i)] =
            new wxRadioButton(group->GetStaticBox(), 843 + i, wxString::FromUTF8(Text(captions[i])),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        // channel is the index of the button, 0 to 2, so the order of the captions is part of the
        // stored data.
        m_channelRadios[std::size_t(i)]->SetValue(m_model.invalidPixels.channel == i);
        m_channelRadios[std::size_t(i)]->Bind(
            wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_model.invalidPixels.channel = i; });
        group->Add(m_channelRadios[std::size_t(i)], 0, wxALL, 5);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_invalidLabel = new wxStaticText(group->GetStaticBox(), 848, wxString::FromUTF8(Text(91)));
    // The value is rounded for display and ReadControls takes the text back: a threshold of 0.126
    // shows as 0.13 and becomes 0.13 in the model once the boxes are read.
    m_invalidThreshold =
        new wxTextCtrl(group->GetStaticBox(), 849, Format("%.2f", m_model.invalidPixels.threshold));
    row->Add(m_invalidLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    row->Add(m_invalidThreshold, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(row, 0, wxEXPAND | wxALL, 5);
    column->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    page->SetSizer(column);
    return page;
}

wxWindow* DataSetting::BuildCorrectionPage() {
    auto* page = new wxPanel(m_tabs);
    page->SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_correctionOn = new wxCheckBox(page, 1025, wxString::FromUTF8(Text(61377)));
    m_correctionOn->SetValue(m_model.correction.on == 1);
    // Decided here once; ShowEnabling greys the boxes and labels but leaves this check box alone,
    // so the user cannot switch on a correction that is not allowed.
    m_correctionOn->Enable(m_model.correction.allowed == 1);
    m_correctionOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.correction.on = m_correctionOn->GetValue() ? 1 : 0;
        ShowEnabling();
    });
    column->Add(m_correctionOn, 0, wxALL, 10);
    // Creates a label and also stores it in m_correctionLabels, the list ShowEnabling walks; a
    // label left out of it would stay enabled while the correction is off.
    auto label = [this](wxWindow* parent, int id, int text) {
        auto* l = new wxStaticText(parent, id, wxString::FromUTF8(Text(text)));
        m_correctionLabels.push_back(l);
        return l;
    };
    auto* count = new wxStaticBoxSizer(wxHORIZONTAL, page, wxString::FromUTF8(Text(556)));
    wxWindow* countBox = count->GetStaticBox();
    // The slots of m_correctionBoxes are fixed: 0 rows, 1 columns, 2 height, 3 width, 4 threshold.
    // ReadControls reads them by these numbers.
    m_correctionBoxes[0] = new wxTextCtrl(countBox, 1029, wxString::Format("%d", m_model.correction.rows),
                                          wxDefaultPosition, wxSize(50, -1));
    m_correctionBoxes[1] = new wxTextCtrl(countBox, 1030, wxString::Format("%d", m_model.correction.columns),
                                          wxDefaultPosition, wxSize(50, -1));
    count->Add(label(countBox, 1023, 544), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    count->Add(m_correctionBoxes[0], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    count->Add(label(countBox, 1022, 973), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    count->Add(m_correctionBoxes[1], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(count, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* target = new wxStaticBoxSizer(wxVERTICAL, page, wxString::FromUTF8(Text(61379)));
    wxWindow* targetBox = target->GetStaticBox();
    const int lengthTexts[2] = {61380, 61381};
    const int lengthLabels[2] = {1018, 1019};
    const int lengthBoxes[2] = {1028, 1026};
    const int unitLabels[2] = {1020, 1021};
    const float lengths[2] = {m_model.correction.height, m_model.correction.width};
    for (int i = 0; i < 2; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_correctionBoxes[std::size_t(2 + i)] = new wxTextCtrl(
            targetBox, lengthBoxes[i], Format("%.2f", lengths[i]), wxDefaultPosition, wxSize(90, -1));
        row->Add(label(targetBox, lengthLabels[i], lengthTexts[i]), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(m_correctionBoxes[std::size_t(2 + i)], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(label(targetBox, unitLabels[i], 61233), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        target->Add(row, 0, wxEXPAND);
    }
    column->Add(target, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* threshold = new wxStaticBoxSizer(wxHORIZONTAL, page, wxString::FromUTF8(Text(904)));
    wxWindow* thresholdBox = threshold->GetStaticBox();
    m_correctionBoxes[4] = new wxTextCtrl(thresholdBox, 365, Format("%.1f", m_model.correction.threshold),
                                          wxDefaultPosition, wxSize(90, -1));
    threshold->AddStretchSpacer();
    threshold->Add(m_correctionBoxes[4], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A plain "%": the language tables hold no text with a '%' that is not a conversion.
    m_correctionLabels.push_back(new wxStaticText(thresholdBox, 934, "%"));
    threshold->Add(m_correctionLabels.back(), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(threshold, 0, wxEXPAND | wxALL, 10);
    page->SetSizer(column);
    return page;
}

wxWindow* DataSetting::BuildLuminancePage() {
    auto* page = new wxPanel(m_tabs);
    page->SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, page, wxString::FromUTF8(Text(92)));
    m_reflectance = new wxTextCtrl(group->GetStaticBox(), 853, Format("%.2f", m_model.reflectance));
    group->Add(new wxStaticText(group->GetStaticBox(), 852, wxString::FromUTF8(Text(93))), 1,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group->Add(m_reflectance, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(group, 0, wxEXPAND | wxALL, 10);
    page->SetSizer(column);
    return page;
}

// Reads the model, not the check boxes, so the handlers set the on value before they call it. It
// touches controls on two pages and may run only after both are built.
void DataSetting::ShowEnabling() {
    const bool invalidOn = m_model.invalidPixels.on == 1;
    for (wxRadioButton* radio : m_channelRadios) {
        radio->Enable(invalidOn);
    }
    m_invalidLabel->Enable(invalidOn);
    m_invalidThreshold->Enable(invalidOn);
    const bool correctionOn = m_model.correction.on == 1;
    for (wxTextCtrl* box : m_correctionBoxes) {
        box->Enable(correctionOn);
    }
    for (wxStaticText* l : m_correctionLabels) {
        l->Enable(correctionOn);
    }
}

// Works in two passes: all seven boxes must parse before any value reaches the model, then the
// model checks the ranges. Disabled boxes are read too, so they need a valid number as well. With
// showMessage false the result is the same, but no page is switched and no message appears.
bool DataSetting::ReadControls(bool showMessage) {
    double values[7] = {};
    wxTextCtrl* boxes[7] = {m_invalidThreshold,   m_correctionBoxes[0], m_correctionBoxes[1],
                            m_correctionBoxes[2], m_correctionBoxes[3], m_correctionBoxes[4],
                            m_reflectance};
    // Page of each box, in the order of boxes; the last entry, the reflectance, lies on page 3.
    const int pages[7] = {1, 2, 2, 2, 2, 2, 3};
    for (int i = 0; i < 7; ++i) {
        // Entries 1 and 2 are the rows and columns. The cast below drops the fraction, so 3.5
        // compares with 3 and is refused, while 4.0 passes.
        const bool whole = i == 1 || i == 2;
        if (!ParseNumber(boxes[i], values[i]) ||
            (whole && values[i] != static_cast<double>(static_cast<long>(values[i])))) {
            if (showMessage) {
                // ChangeSelection sends no page events, unlike SetSelection, so the PAGE_CHANGING
                // handler does not run again and call ReadControls from within itself.
                m_tabs->ChangeSelection(std::size_t(pages[i]));
                wxMessageBox(whole ? "Please enter an integer." : "Please enter a number.", GetTitle(),
                             wxOK | wxICON_EXCLAMATION, this);
                boxes[i]->SetFocus();
            }
            return false;
        }
    }
    m_model.invalidPixels.threshold = float(values[0]);
    // The clamp keeps the conversion to int within range. Its limits lie far outside 1 to 12, so
    // 5000000 becomes 1000000 and Validate still refuses it.
    m_model.correction.rows = int(std::clamp(values[1], -1e6, 1e6));
    m_model.correction.columns = int(std::clamp(values[2], -1e6, 1e6));
    m_model.correction.height = float(values[3]);
    m_model.correction.width = float(values[4]);
    m_model.correction.threshold = float(values[5]);
    m_model.reflectance = float(values[6]);
    // Validate works on the model, which is why the values are stored first; after an error they
    // stay there until the next read.
    if (const auto error = m_model.Validate()) {
        if (showMessage) {
            m_tabs->ChangeSelection(std::size_t(error->page));
            wxMessageBox(error->wholeNumber ? wxString::Format("Please enter an integer between %g and %g.",
                                                               error->minimum, error->maximum)
                                            : wxString::Format("Please enter a number between %g and %g.",
                                                               error->minimum, error->maximum),
                         GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        }
        return false;
    }
    return true;
}

bool DataSetting::Validate() {
    return ReadControls(true);
}

// SetSelection fires the PAGE_CHANGING handler, which may veto, so the current page is compared
// afterwards to tell whether the switch took place. The range test comes first since a negative
// page would turn into a huge index.
bool DataSetting::SelectPage(int page) {
    if (page < 0 || page >= DataSettingModel::PageCount) {
        return false;
    }
    return m_tabs->SetSelection(std::size_t(page)) >= 0 && m_tabs->GetSelection() == page;
}

} // namespace zy
