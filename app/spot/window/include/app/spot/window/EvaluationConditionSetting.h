#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/core/ColorImage.h"
#include "app/core/DataIlluminance.h"
#include "app/core/DataOutputSettings.h"
#include "app/res/MenuDescription.h"
#include "app/spot/AspectSizing.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/SpotResultPageModel.h"
#include "app/spot/SpotResultTable.h"

#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zy {

class CZyBTButton;
class CZyButton;
class CZyTabFlow;
class DialogLayoutManager;
class EvaluationRangeSetting;
class SpotResultDisplay;
class SpotSetting;
class SpotResultImageView;
class UserMessages;
struct DataRecord;
struct ProjectSettings;
namespace views {
class DrawingLibrary;
}

// The evaluation condition of the current data on three pages (ranges, spots, spot results): a
// working copy in the data's shown pixels, ".evl" files for data stored at 980 pixels, and on OK the
// condition, the data settings, the chosen lists and the per-spot settings written back.
class EvaluationConditionSetting : public ZyDialog, public SharedControlColors, private wxEventFilter {
public:
    enum : int { kIdTabs = 169, kIdLoad = 449, kIdSave = 450 };
    enum Page : int { RangePage = 0, SpotPage = 1, ResultPage = 2, PageCount = 3 };

    struct Services {
        const TextSource* texts = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        const DataOutputSettings* output = nullptr;
        // The folder the file dialogs start in.
        std::string folder;
        // The file dialogs (tests replace them): false when cancelled.
        std::function<bool(wxWindow* owner, bool save, const std::string& folder, std::string& path)>
            chooseFile;
        // The pages' context menus (menu 814 of the language library); none: no context menu.
        std::function<std::optional<MenuDescription>(int menuId)> menus;
        // The spot page's status line: the brightness unit (0 illuminance units).
        int unitChoice = 0;
    };

    // planes: the data's working planes, read in place and left unchanged; like data, they must stay
    // while the dialog lives (may be null: the pictures and results stay empty).
    // messages: where the dialog, its pages and the dialogs they open show their messages.
    EvaluationConditionSetting(wxWindow* parent, Services services, UserMessages& messages,
                               ProjectSettings& settings, DataRecord& data, const float* planes);
    ~EvaluationConditionSetting() override;

    EvaluationConditionModel& Model() { return m_model; }
    // 0 unless the dialog ended with OK; else the two flags as the launcher reports them.
    int LauncherResult() const;

    CZyTabFlow* Tabs() const { return m_tabs; }
    int CurrentPage() const;
    void SelectPage(int page);
    wxWindow* PageWindow(int page) const { return m_pageWindows[std::size_t(page)]; }
    EvaluationRangeSetting* RangeSetting() const { return m_rangePage; }
    SpotSetting* SpotsSetting() const { return m_spotPage; }
    SpotResultDisplay* ResultDisplay() const { return m_resultPage; }
    const SpotResultPageModel& ResultModel() const { return m_resultModel; }
    const DataIlluminance& Illuminance() const { return m_illuminance; }
    SpotResultImageView* ResultView() const { return m_resultView; }
    // The image view of the page in front, which Shift, Ctrl and Space presses and releases reach.
    wxWindow* FrontView() const;
    CZyButton* LoadButton() const { return m_load; }
    CZyButton* SaveButton() const { return m_save; }
    // The colour (pictureChoice 1) or grey picture of the data, built on the first ask.
    const wxImage& Picture(bool color);

    // The load and save of button 449 and 450 with a chosen path.
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path);

    bool TransferDataFromWindow() override;

private:
    void CreatePages();
    void LayoutControls();
    void RefreshPage(int page);
    void HandConditionToPages();
    void OnTab(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    // The size that keeps the shape, asked for where it differs from the window's.
    void KeepShape();
    void OnCharHook(wxKeyEvent& event);
    // Key releases go to the focused window only: they are caught here for the whole dialog.
    int FilterEvent(wxEvent& event) override;
    void RelayViewKey(const wxKeyEvent& event);

    Services m_services;
    UserMessages& m_messages;
    ProjectSettings& m_settings;
    DataRecord& m_data;
    EvaluationConditionModel m_model;
    ColorImage m_image;
    std::array<wxImage, 2> m_pictures; // grey, colour
    DataOutputSettings m_output;
    DataIlluminance m_illuminance; // the data's Ev unit and factor
    SpotResultTable m_table;
    SpotResultPageModel m_resultModel;
    EvaluationRangeSetting* m_rangePage = nullptr;
    SpotSetting* m_spotPage = nullptr;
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
    int m_dpi = 96;
    wxSize m_minimum;
    wxSize m_lastSize;
    bool m_resizing = false;
    // polls for the end of a resize by the pointer, which the window manager tells nobody
    wxTimer m_dragEnd;
    bool m_accepted = false;
    bool m_relaying = false;
};

} // namespace zy
