#pragma once

#include "app/measure/MeasurePerformModel.h"
#include "app/measure/SimpleParameterTexts.h"
#include "app/measure/window/MeasureDialogPage.h"

#include <functional>
#include <memory>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPanel;
class wxSpinButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

namespace zy {

class CZyBTButton;
class Measureparam_Simple_Panel;
struct DataSettingsRecord;

// Page 2 of the measurement dialog: the summary of the next measurement, the data-name pattern with
// its running number, the comment, the evaluation condition the new data carry and the data
// settings. Edits the dialog's working records through MeasurePerformModel.
class MeasurePerformPage : public MeasureDialogPage {
public:
    enum Id {
        IdPanel = 892,
        IdNameGroup = 165,
        IdName = 157,
        IdInfo = 420,
        IdNumberLabel = 167,
        IdNumber = 166,
        IdSpin = 168,
        IdCommentGroup = 161,
        IdComment = 160,
        IdEvaluationGroup = 162,
        IdApply = 422,
        IdFile = 423,
        IdBrowse = 421,
        IdDataGroup = 897,
        IdDataSettings = 425
    };

    struct Options {
        SimpleParameterTexts::FocusText focusText;
        // Runs the data settings on the record (image correction off and locked at infinity); true
        // for OK. Without it the button is disabled.
        std::function<bool(DataSettingsRecord& record, bool infinity)> runDataSettings;
        // Asks for an ".evl" file; empty when cancelled. Without it a file dialog asks, opening in
        // evaluationFolder.
        std::function<std::string()> chooseFile;
        std::string evaluationFolder;
    };

    MeasurePerformPage(wxWindow* parent, const MeasurePageContext& context, Options options);

    wxWindow* Window() override;
    void LayoutPage() override;
    void FocusNumberField() override;
    int Validate(bool starting) override;
    void Refresh() override;
    void Collect() override;
    void ReloadFiles() override;

    MeasurePerformModel& Model() { return *m_model; }

private:
    std::string Text(int id) const;
    void ShowEvaluationState();
    void UpdateNumberControls(const std::u16string& pattern);
    void StoreFields();
    void OnShow(bool shown);
    void OnNameEdited();
    void OnBrowse();
    void OnDataSettings();

    MeasurePageContext m_context;
    Options m_options;
    std::unique_ptr<MeasurePerformModel> m_model;
    wxPanel* m_window = nullptr;
    Measureparam_Simple_Panel* m_panel = nullptr;
    wxStaticBox* m_nameGroup = nullptr;
    wxComboBox* m_name = nullptr;
    wxButton* m_info = nullptr;
    wxStaticText* m_numberLabel = nullptr;
    wxTextCtrl* m_number = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxStaticBox* m_commentGroup = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxStaticBox* m_evaluationGroup = nullptr;
    wxCheckBox* m_apply = nullptr;
    wxTextCtrl* m_file = nullptr;
    CZyBTButton* m_browse = nullptr;
    wxStaticBox* m_dataGroup = nullptr;
    wxButton* m_dataSettings = nullptr;
};

} // namespace zy
