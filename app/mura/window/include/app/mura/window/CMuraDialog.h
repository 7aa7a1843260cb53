#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/MuraDataList.h"
#include "app/mura/MuraDataTrim.h"
#include "app/mura/MuraResults.h"
#include "app/mura/window/MuraNumberEdits.h"
#include "app/res/MenuDescription.h"

#include <wx/bitmap.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxConfigBase;
class wxMenu;
class wxStaticText;
class wxTextCtrl;

namespace zy {

class CMuraImageView;
class CZyBTButton;
class CustomPropertyGridCtrl;
class CustomPropertyGridProperty;
class DialogLayoutManager;
class DataFile;
class MuraEngine;
class UserMessages;
namespace views {
class DrawingLibrary;
}

// What the mura window needs of the program.
struct MuraDialogServices {
    const TextSource* texts = nullptr;
    // The profile the settings are read from and, on OK, written to; none: defaults, nothing stored.
    wxConfigBase* config = nullptr;
    std::filesystem::path workFolder;
    // Finds the automatic ranges of a loaded data again; none: the stored ranges are used.
    MuraRangeReextraction reextract;
    // The context menus by id (40063 image, 40075 values); none: no context menus.
    std::function<std::optional<MenuDescription>(int)> menus;
    // What the views draw their markers, frames and handles with; none: the pictures only.
    const views::DrawingLibrary* drawing = nullptr;
    // The ".mura" file chooser (save or open); tests replace it. Empty: cancelled.
    std::function<std::string(bool save, const std::string& filter)> chooseSettingsFile;
    // The evaluator; none: the outside library's.
    MuraEngine* engine = nullptr;
};

// The mura window: walks through the selected data files, proposes a trim from each data's first
// evaluation range, evaluates through the outside evaluator and shows the results in eight grids and
// four pictures that zoom and pan together while the data view frames the part they show.
class CMuraDialog : public ZyDialog {
public:
    static constexpr int kNameEdit = 1009;
    static constexpr int kTrimText = 1107;
    static constexpr int kRecalculate = 1070;
    static constexpr int kDetail = 1024;
    static constexpr int kToolNone = 1101;
    static constexpr int kToolZoomIn = 1102;
    static constexpr int kToolZoomOut = 1103;
    static constexpr int kToolFit = 1104;
    static constexpr int kToolPan = 1105;
    static constexpr int kOpenSettings = 1011;
    static constexpr int kSaveSettings = 1012;
    static constexpr int kDefault = 1013;
    static constexpr int kPrevious = 1068;
    static constexpr int kNext = 1069;
    static constexpr int kCopyImage = 32876;
    static constexpr int kCopyValues = 32861;
    // The toolkit's item id of a menu command: ids from 0x8000 up lose that bit (wx takes item ids
    // below 0x7fff only).
    static constexpr int MenuItemOf(int command) { return command >= 0x8000 ? command - 0x8000 : command; }
    static constexpr int kGridIds[8] = {1092, 1094, 1097, 1095, 1096, 1098, 1100, 1099};

    // paths: the caller's list; entries whose file is missing are removed from it. messages: where
    // the window and its dialogs report refusals and failures.
    CMuraDialog(wxWindow* parent, std::vector<std::string>& paths, MuraDialogServices services,
                UserMessages& messages);
    ~CMuraDialog() override;

    // Opens the window: the first data, the processing options, the first run. kIdOk after OK
    // (settings stored), kIdCancel otherwise.
    int Run();

    // Steps of the window, for the program's buttons and for tests.
    void RunMuraEvaluation();
    void OnPreviousData();
    void OnNextData();
    // Buttons 1011 and 1012: the settings from and to a ".mura" file.
    void OnOpenSettings();
    void OnSaveSettings();
    const MuraSettingsRecord& Settings() const { return m_settings; }
    void SelectTool(int buttonId);
    void FitResultViews();
    void OnResultViewButtonUp(int imageKind);
    void CopyValuesToClipboard();
    bool CopyActiveImage();
    // The context menu of that id (40063 image, 40075 values), "copy image" with its picture; null
    // without menus. The caller owns it.
    wxMenu* BuildContextMenu(int menuId);

    CMuraImageView* View(int index) const { return m_views[index]; }
    CustomPropertyGridCtrl* Grid(int id) const;
    // The value shown in a row of a result grid ("" past its last row).
    std::string GridValue(int id, int row) const;
    const MuraResults* Results() const { return m_hasResults ? &m_results : nullptr; }
    const MuraTrimRect& LastRunTrim() const { return m_lastRunTrim; }
    const MuraDataList& DataList() const { return m_list; }
    int ActiveView() const { return m_activeView; }
    int ToolButtonPressed() const { return m_pressedTool; }
    bool HasEvaluator() const { return m_engine != nullptr; }
    // Once an end is asked for, the window acts on nothing more: input queued behind the end (a click
    // on Next right after Escape in the processing options) would run a step, and open a progress,
    // in a window on its way out.
    void EndModal(int result) override;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void BuildControls();
    // fitHeight: the client height the screen allows (0: the drawn height).
    void LayoutMuraWindow(int fitHeight);
    // Lays the window out again as high as the work area allows when it is taller.
    void FitWorkArea();
    void BuildResultGrids();
    void ShowMuraResults();
    // The name column's share of a grid before any result.
    static int NamePercent(int gridId);
    // Widens a grid's value column to its widest value.
    void FitValueColumn(int gridId);
    void ClearMuraResults();
    void SyncResultViews();
    void UpdateZoomButtons();
    void ReleaseToolButtons();
    void PressTool(int buttonId);
    bool LoadMuraData();
    void OnTrimChanged();
    void StepDone();
    void OnDetail();
    void OnDefault();
    void OnContextMenu(wxContextMenuEvent& event);
    // An error box: the string's text, " - " and the path.
    void ShowError(int stringId, const std::string& path);
    std::string Text(int id) const;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;
    void OnPaint(wxPaintEvent& event);

    std::vector<std::string>& m_callerPaths;
    MuraDialogServices m_services;
    UserMessages& m_messages;
    MuraEngine* m_engine = nullptr;
    MuraSettingsRecord m_settings;
    MuraResults m_results;
    bool m_hasResults = false;
    MuraDataList m_list;
    std::unique_ptr<DataFile> m_data;
    bool m_dataLoaded = false;
    MuraTrimRect m_lastRunTrim{};
    CMuraImageView* m_views[5] = {};
    int m_activeView = 0;
    std::map<int, CustomPropertyGridCtrl*> m_grids;
    std::map<int, std::vector<CustomPropertyGridProperty*>> m_gridRows;
    MuraNumberEdits m_thresholds;
    std::map<int, CZyBTButton*> m_buttons;
    std::map<int, wxWindow*> m_placed;
    std::unique_ptr<DialogLayoutManager> m_layout;
    int m_leastHeight = 0; // the client height the columns need, from the last layout
    int m_fittedRoom = 0;  // the client height last laid out to fit the work area
    bool m_fitQueued = false;
    bool m_ended = false;
    // An evaluation's progress is up: the window's own commands wait for its end (a step to other
    // data would start a second run on the same evaluator inside the first one's loop).
    bool m_evaluating = false;
    int m_pressedTool = 1101;
    wxTextCtrl* m_name = nullptr;
    wxStaticText* m_trimText = nullptr;
    wxBitmap m_copyPicture;
};

} // namespace zy
