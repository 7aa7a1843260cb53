#include "app/measure/window/MeasurePerformPage.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextSource.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/Measureparam_Simple_Panel.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <ctime>

namespace zy {

namespace {

constexpr int kColumnWidth = 420;
constexpr std::size_t kCommentLength = 256;

wxString Wide(const std::u16string& text) {
    return wxString::FromUTF8(ArchiveTextCodec::ToUtf8(text));
}

std::u16string Narrow(const wxString& text) {
    return ArchiveTextCodec::FromUtf8(text.utf8_string());
}

} // namespace

MeasurePerformPage::MeasurePerformPage(wxWindow* parent, const MeasurePageContext& context, Options options)
    : m_context(context), m_options(std::move(options)) {
    MeasurementDialogModel& dialog = *m_context.model;
    m_model = std::make_unique<MeasurePerformModel>(
        *m_context.settings, dialog.WorkingCondition(), dialog.WorkingPageState(),
        m_context.projectFolder ? *m_context.projectFolder : "", *m_context.messages);
    m_window = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxVSCROLL);
    m_window->SetBackgroundColour(*wxWHITE);

    Measureparam_Simple_Panel::Context panel;
    panel.measure = &dialog.WorkingCondition();
    panel.instrument = &dialog.WorkingInstrumentCondition();
    panel.facade = m_context.facade;
    panel.texts = m_context.texts;
    panel.focusText = m_options.focusText;
    panel.currentPage = m_context.currentPage;
    panel.calibrationKind = [&dialog] { return dialog.WorkingCalibrationKind(); };
    m_panel = new Measureparam_Simple_Panel(m_window, IdPanel, wxPoint(8, 8), kColumnWidth, panel);

    m_nameGroup = new wxStaticBox(m_window, IdNameGroup, wxString::FromUTF8(Text(267)));
    wxArrayString patterns;
    patterns.Add("DATA$N");
    patterns.Add("$Y-$M-$D_$h-$m-$s");
    m_name = new wxComboBox(m_nameGroup, IdName, "DATA$N", wxDefaultPosition, wxDefaultSize, patterns);
    m_name->SetMaxLength(50);
    m_info = new wxButton(m_nameGroup, IdInfo, "i", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_info->SetToolTip(wxString::FromUTF8(Text(109)));
    m_numberLabel = new wxStaticText(m_nameGroup, IdNumberLabel, wxString::FromUTF8(Text(314)));
    m_number = new wxTextCtrl(m_nameGroup, IdNumber, "0", wxDefaultPosition, wxDefaultSize, 0,
                              wxTextValidator(wxFILTER_DIGITS));
    m_number->SetMaxLength(4);
    m_spin = new wxSpinButton(m_nameGroup, IdSpin, wxDefaultPosition, wxDefaultSize,
                              wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    m_spin->SetRange(0, MeasurePerformModel::kMaxNumber);

    m_commentGroup = new wxStaticBox(m_window, IdCommentGroup, wxString::FromUTF8(Text(258)));
    m_comment =
        new wxTextCtrl(m_commentGroup, IdComment, "", wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);

    m_evaluationGroup = new wxStaticBox(m_window, IdEvaluationGroup, wxString::FromUTF8(Text(22)));
    m_apply = new wxCheckBox(m_evaluationGroup, IdApply, wxString::FromUTF8(Text(175)));
    m_file = new wxTextCtrl(m_evaluationGroup, IdFile, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_browse = new CZyBTButton(m_evaluationGroup, IdBrowse, wxString(), wxDefaultPosition, wxSize(24, 24));
    m_browse->LoadImages(0, 3297, 3299, 3298, 3296);

    m_dataGroup = new wxStaticBox(m_window, IdDataGroup, wxString::FromUTF8(Text(23)));
    m_dataSettings = new wxButton(m_dataGroup, IdDataSettings, wxString::FromUTF8(Text(61345)),
                                  wxDefaultPosition, wxSize(-1, 24));
    m_dataSettings->Enable(static_cast<bool>(m_options.runDataSettings));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_panel, 0, wxEXPAND | wxBOTTOM, 12);
    auto* name = new wxStaticBoxSizer(m_nameGroup, wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    nameRow->Add(m_info, 0, wxALIGN_CENTER_VERTICAL);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(m_numberLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    numberRow->Add(m_number, 0, wxALIGN_CENTER_VERTICAL);
    numberRow->Add(m_spin, 0, wxALIGN_CENTER_VERTICAL);
    name->Add(nameRow, 0, wxEXPAND | wxALL, 6);
    name->Add(numberRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(name, 0, wxEXPAND | wxBOTTOM, 8);
    auto* comment = new wxStaticBoxSizer(m_commentGroup, wxVERTICAL);
    comment->Add(m_comment, 0, wxEXPAND | wxALL, 6);
    column->Add(comment, 0, wxEXPAND | wxBOTTOM, 8);
    auto* evaluation = new wxStaticBoxSizer(m_evaluationGroup, wxHORIZONTAL);
    evaluation->Add(m_apply, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    evaluation->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 6);
    evaluation->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    column->Add(evaluation, 0, wxEXPAND | wxBOTTOM, 8);
    auto* data = new wxStaticBoxSizer(m_dataGroup, wxVERTICAL);
    data->Add(m_dataSettings, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 6);
    column->Add(data, 0, wxEXPAND);
    auto* page = new wxBoxSizer(wxHORIZONTAL);
    page->Add(column, 0, wxALL, 8);
    column->SetMinSize(wxSize(kColumnWidth, -1));
    m_window->SetSizer(page);

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameEdited(); });
    m_name->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnNameEdited(); });
    m_number->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_context.enableApply(); });
    m_comment->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // a multi-line field takes no length limit of its own
        if (m_comment->GetValue().length() > kCommentLength) {
            m_comment->ChangeValue(m_comment->GetValue().Left(kCommentLength));
            m_comment->SetInsertionPointEnd();
        }
        m_context.enableApply();
    });
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        m_number->ChangeValue(wxString::Format("%d", event.GetPosition()));
        m_context.model->WorkingPageState().dataNameCounter = static_cast<std::int16_t>(event.GetPosition());
        m_context.enableApply();
    });
    m_apply->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model->SetApply(m_apply->GetValue());
        m_context.enableApply();
        ShowEvaluationState();
    });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_dataSettings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDataSettings(); });
    m_window->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        OnShow(event.IsShown());
        event.Skip();
    });
    ShowEvaluationState();
}

wxWindow* MeasurePerformPage::Window() {
    return m_window;
}

std::string MeasurePerformPage::Text(int id) const {
    if (m_context.texts)
        if (auto text = m_context.texts->String(static_cast<unsigned>(id))) return *text;
    return std::string();
}

void MeasurePerformPage::LayoutPage() {
    m_window->Layout();
    // the summary fits its height to its rows at the width the column gave it
    m_panel->LayoutRows();
    m_window->GetSizer()->SetItemMinSize(m_panel, m_panel->GetSize());
    m_window->Layout();
}

void MeasurePerformPage::FocusNumberField() {
    m_number->SetFocus();
    m_number->SelectAll();
}

void MeasurePerformPage::UpdateNumberControls(const std::u16string& pattern) {
    const bool enable = MeasurePerformModel::NumberControlsEnabled(pattern);
    m_numberLabel->Enable(enable);
    m_number->Enable(enable);
    m_spin->Enable(enable);
}

void MeasurePerformPage::ShowEvaluationState() {
    const bool has = m_model->HasEvaluationFile();
    m_apply->Enable(has);
    m_apply->SetValue(has && m_model->ApplyEvaluation());
    const std::string path = m_model->EvaluationFile();
    m_file->ChangeValue(wxString::FromUTF8(path.substr(path.find_last_of("/\\") + 1)));
    m_file->SetToolTip(wxString::FromUTF8(path));
}

void MeasurePerformPage::Refresh() {
    const DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    UpdateNumberControls(state.dataNamePattern);
    m_name->ChangeValue(Wide(state.dataNamePattern));
    m_number->ChangeValue(wxString::Format("%d", state.dataNameCounter));
    m_spin->SetValue(state.dataNameCounter);
    m_comment->ChangeValue(Wide(state.newDataName));
    m_model->ReloadEvaluationCondition();
    ShowEvaluationState();
    m_panel->LoadFromCondition();
    m_model->MarkRefreshed();
}

void MeasurePerformPage::ReloadFiles() {
    m_model->ReloadEvaluationCondition();
    ShowEvaluationState();
}

void MeasurePerformPage::StoreFields() {
    DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    state.dataNamePattern = Narrow(m_name->GetValue());
    state.dataNameCounter = MeasurePerformModel::LeadingNumber(m_number->GetValue().utf8_string());
    state.newDataName = Narrow(m_comment->GetValue());
}

void MeasurePerformPage::Collect() {
    if (m_model->Refreshed()) StoreFields();
}

void MeasurePerformPage::OnShow(bool shown) {
    if (!shown) {
        if (m_model->Refreshed()) StoreFields();
        return;
    }
    Refresh();
    FocusNumberField();
}

int MeasurePerformPage::Validate(bool starting) {
    if (!m_model->Refreshed()) Refresh();
    const int result = m_model->Validate(starting, m_number->GetValue().utf8_string(),
                                         m_comment->GetValue().utf8_string(), std::time(nullptr));
    if (result == MeasurePerformModel::kNumberInvalid) {
        m_context.enableApply();
        FocusNumberField();
    }
    ShowEvaluationState();
    return result;
}

void MeasurePerformPage::OnNameEdited() {
    const std::u16string pattern = Narrow(m_name->GetValue());
    UpdateNumberControls(pattern);
    DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    if (pattern != state.dataNamePattern) {
        state.dataNamePattern = pattern;
        m_context.enableApply();
    }
}

void MeasurePerformPage::OnBrowse() {
    std::string path;
    if (m_options.chooseFile) {
        path = m_options.chooseFile();
    } else {
        std::string filter = Text(131);
        if (filter.empty()) filter = "*.evl|*.evl";
        wxFileDialog dialog(m_window, wxEmptyString, wxString::FromUTF8(m_options.evaluationFolder),
                            "EvalCond.evl", wxString::FromUTF8(filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath().utf8_string();
    }
    if (!path.empty()) {
        m_model->ChooseEvaluationCondition(path);
        m_context.enableApply();
    }
    ShowEvaluationState();
}

void MeasurePerformPage::OnDataSettings() {
    if (!m_options.runDataSettings) return;
    const MeasureCondition& condition = m_context.model->WorkingCondition();
    const bool infinity = MeasurePerformModel::IsInfinityFocus(condition.lens, condition.focusIndex);
    if (m_options.runDataSettings(m_context.model->WorkingDataSettings(), infinity)) m_context.enableApply();
}

} // namespace zy
