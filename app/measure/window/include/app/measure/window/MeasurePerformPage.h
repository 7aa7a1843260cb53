#pragma once

#include "app/measure/MeasurePerformModel.h"
#include "app/measure/PanelScroller.h"
#include "app/measure/SimpleParameterTexts.h"
#include "app/measure/window/MeasureDialogPage.h"

#include <functional>
#include <memory>

class wxButton;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

namespace zy {

namespace views {
class DrawingLibrary;
}

class CZyBTButton;
class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;
class CZySPControl;
class ZyEditBox;
class ExposureRangeImageView;
class FinderBuffers;
class FinderView;
class Measureparam_Simple_Panel;
class PageScrollSurface;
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
        // The live image: without the buffers the page has none.
        FinderBuffers* buffers = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        std::function<void(int code)> showError;
        std::function<void(int ms)> sleep;
    };

    MeasurePerformPage(wxWindow* parent, const MeasurePageContext& context, Options options);
    ~MeasurePerformPage() override;

    wxWindow* Window() override;
    void LayoutPage() override;
    wxSize WholeSize() override;
    void FocusNumberField() override;
    int Validate(bool starting) override;
    void Refresh() override;
    void Collect() override;
    void ReloadFiles() override;

    MeasurePerformModel& Model() { return *m_model; }
    ExposureRangeImageView* View() const { return m_view; }
    FinderView* Finder() const { return m_finder; }

private:
    std::string Text(int id) const;
    void ShowEvaluationState();
    void UpdateNumberControls(const std::u16string& pattern);
    void StoreFields();
    void OnShow(bool shown);
    void OnNameEdited();
    void OnBrowse();
    void OnDataSettings();
    // The working shutter and rotation go out between a stop and a restart of the live image.
    void ApplyConditionToFinder();
    void ShowEvaluationLayout();
    // The laid-out content at its scroll offset; the scroll range follows the page's size.
    void LayoutContent();

    MeasurePageContext m_context;
    Options m_options;
    std::unique_ptr<MeasurePerformModel> m_model;
    // false once the page is gone: handlers bound on its window outlive it
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_windowGone = false;
    int m_lastResult = 0; // the last check's result: which field a refusal names
    wxPanel* m_window = nullptr;
    ExposureRangeImageView* m_view = nullptr;
    FinderView* m_finder = nullptr;
    Measureparam_Simple_Panel* m_panel = nullptr;
    CZyGroupBox* m_nameGroup = nullptr;
    CZyCMBox* m_name = nullptr;
    wxButton* m_info = nullptr;
    wxStaticText* m_numberLabel = nullptr;
    ZyEditBox* m_number = nullptr;
    CZySPControl* m_spin = nullptr;
    CZyGroupBox* m_commentGroup = nullptr;
    wxTextCtrl* m_comment = nullptr;
    CZyGroupBox* m_evaluationGroup = nullptr;
    CZyCKBox* m_apply = nullptr;
    ZyEditBox* m_file = nullptr;
    CZyBTButton* m_browse = nullptr;
    CZyGroupBox* m_dataGroup = nullptr;
    CZyBTButton* m_dataSettings = nullptr;
    std::unique_ptr<PageScrollSurface> m_scroll;
    PanelScroller m_scroller;
};

} // namespace zy
