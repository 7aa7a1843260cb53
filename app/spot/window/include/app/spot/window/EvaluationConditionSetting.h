#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/ColorImage.h"
#include "app/core/DataOutputSettings.h"
#include "app/spot/AspectSizing.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/SpotResultPageModel.h"
#include "app/spot/SpotResultTable.h"

#include <wx/image.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zy {

class CZyBTButton;
class CZyButton;
class CZyTabFlow;
class DialogLayoutManager;
class SpotResultDisplay;
class SpotResultImageView;
class UserMessages;
struct DataRecord;
struct ProjectSettings;
namespace views {
class DrawingLibrary;
}

// What the dialog lends its pages: the working model (condition, data settings, shared view state,
// result flags), the pictures and the data's planes.
struct EvaluationConditionPageContext {
    EvaluationConditionModel* model = nullptr;
    const TextSource* texts = nullptr;
    UserMessages* messages = nullptr;
    const views::DrawingLibrary* drawing = nullptr;
    // The data's planes (three slots of 980 x 980, a smaller image packed at the start of each).
    const float* planes = nullptr;
    // The colour picture (the grey one for data measured in one channel) and the grey picture.
    const std::array<wxImage, 2>* pictures = nullptr;
};

// One of the first two pages (ranges, spots) as the dialog hosts it.
class EvaluationConditionPage {
public:
    virtual ~EvaluationConditionPage() = default;
    virtual wxWindow* Window() = 0;
    // The owner's refresh, sent when the page comes to the front and after a file changed the
    // condition.
    virtual void RefreshPage() = 0;
    // The working condition was replaced (a file was loaded): take its ranges and spots again.
    virtual void ConditionReplaced() = 0;
};
using EvaluationConditionPageFactory = std::function<std::unique_ptr<EvaluationConditionPage>(
    wxWindow* parent, EvaluationConditionPageContext&)>;

// The evaluation condition of the current data on three pages (ranges, spots, spot results): a
// working copy in the data's shown pixels, ".evl" files for data stored at 980 pixels, and on OK the
// condition, the data settings, the chosen lists and the per-spot settings written back.
class EvaluationConditionSetting : public ZyDialog {
public:
    enum : int { kIdTabs = 169, kIdLoad = 449, kIdSave = 450 };
    enum Page : int { RangePage = 0, SpotPage = 1, ResultPage = 2, PageCount = 3 };

    struct Services {
        const TextSource* texts = nullptr;
        UserMessages* messages = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        const DataOutputSettings* output = nullptr;
        // The folder the file dialogs start in.
        std::string folder;
        // The file dialogs (tests replace them): false when cancelled.
        std::function<bool(wxWindow* owner, bool save, const std::string& folder, std::string& path)>
            chooseFile;
        // The range page and the spot page; a page without a factory stays empty.
        std::array<EvaluationConditionPageFactory, 2> pages;
    };

    // planes: the data's working planes, copied (may be null: the pictures and results stay empty).
    EvaluationConditionSetting(wxWindow* parent, Services services, ProjectSettings& settings,
                               DataRecord& data, const float* planes);
    ~EvaluationConditionSetting() override;

    EvaluationConditionModel& Model() { return m_model; }
    // 0 unless the dialog ended with OK; else the two flags as the launcher reports them.
    int LauncherResult() const;

    CZyTabFlow* Tabs() const { return m_tabs; }
    int CurrentPage() const;
    void SelectPage(int page);
    wxWindow* PageWindow(int page) const { return m_pageWindows[std::size_t(page)]; }
    SpotResultDisplay* ResultDisplay() const { return m_resultPage; }
    SpotResultImageView* ResultView() const { return m_resultView; }
    CZyButton* LoadButton() const { return m_load; }
    CZyButton* SaveButton() const { return m_save; }
    const std::array<wxImage, 2>& Pictures() const { return m_pictures; }

    // The load and save of button 449 and 450 with a chosen path.
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path);

    bool TransferDataFromWindow() override;

private:
    void BuildPictures();
    void CreatePages();
    void LayoutControls();
    void RefreshPage(int page);
    void HandConditionToPages();
    void OnTab(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);

    Services m_services;
    ProjectSettings& m_settings;
    DataRecord& m_data;
    std::vector<float> m_planes;
    EvaluationConditionModel m_model;
    ColorImage m_image;
    std::array<wxImage, 2> m_pictures;
    DataOutputSettings m_output;
    SpotResultTable m_table;
    SpotResultPageModel m_resultModel;
    EvaluationConditionPageContext m_context;
    std::array<std::unique_ptr<EvaluationConditionPage>, 2> m_pages;
    std::array<wxWindow*, PageCount> m_pageWindows{};
    SpotResultDisplay* m_resultPage = nullptr;
    SpotResultImageView* m_resultView = nullptr;
    CZyTabFlow* m_tabs = nullptr;
    CZyButton* m_load = nullptr;
    CZyButton* m_save = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    std::unique_ptr<DialogLayoutManager> m_layout;
    std::unique_ptr<AspectSizing> m_aspect;
    wxSize m_minimum;
    wxSize m_lastSize;
    bool m_resizing = false;
    bool m_accepted = false;
};

} // namespace zy
