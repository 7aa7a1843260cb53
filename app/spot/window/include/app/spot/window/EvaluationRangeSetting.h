#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/EvaluationCondition.h"
#include "app/res/MenuDescription.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/RangeExtractionRun.h"
#include "app/spot/RangePageState.h"
#include "app/spot/window/ConditionClipboard.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zy {

namespace views {
class DrawingLibrary;
}
class CZyBTButton;
class CZyButton;
class CZyGroupBox;
class EvaluationRangeImageView;
class MyFreezableListCtrl;
class TextSource;
class UserMessages;
class ZyEditBox;

// What the evaluation-range and spot pages borrow from the dialog that hosts them. Every pointer
// points into the host's working copy (EvaluationConditionModel: Working(), DisplayItems(),
// SharedView(), SpotsNeedEvaluation()) or the shown data, and outlives the page.
struct ConditionPageBindings {
    EvaluationCondition* condition = nullptr;
    int imageSize = 980;              // the shown data's size (980, 490 or 196)
    const float* xyzPlanes = nullptr; // X, Y and Z, 960,400 floats apart
    DisplayItemLists* displayItems = nullptr;
    wxImage colorPicture; // pictureChoice 1
    wxImage grayPicture;  // otherwise
    // When set, the host's pictures (true: colour), built on its first ask, in place of the two above.
    std::function<wxImage(bool color)> picture;
    wxImage Picture(bool color) const {
        return picture ? picture(color) : color ? colorPicture : grayPicture;
    }
    EvaluationConditionModel::SharedViewState* shared = nullptr;
    int* conditionChanged = nullptr; // set to 1 when the page changes the condition
    const views::DrawingLibrary* drawing = nullptr;
    const TextSource* texts = nullptr;
    UserMessages* messages = nullptr;
    // The context menus of the language library (menu 814); none: no context menu.
    std::function<std::optional<MenuDescription>(int menuId)> menus;
    // The spot page's status line: the brightness unit ("Brightness": 0 illuminance units), the
    // current data's illuminance factor and the number formats.
    int unitChoice = 0;
    float illuminanceFactor = 1.0f;
    DataOutputSettings output;
};

// The evaluation-range page of the evaluation-condition dialog: ranges drawn by hand or extracted
// automatically in an area, a tool row, the extraction parameters and the list of ranges.
//
// Hosting: create it as a child of the dialog's page area with the bindings filled (conditionChanged
// is the model's SpotsNeedEvaluation()), size it with the page area, and call ShowPage() every time
// it becomes the visible page (it re-reads the view state the pages share). It edits only the
// bound working copy; OK or Cancel of the host decides what is kept.
class EvaluationRangeSetting : public wxPanel {
public:
    enum : int {
        kIdPage = 225,
        kIdView = 176,
        kIdList = 177,
        kIdCountBox = 178,
        kIdPercentBox = 175,
        kIdSettings = 180,
        kIdGroup = 549,
        kIdCountLabel = 551,
        kIdPercentLabel = 552,
        kIdListLabel = 554,
        kIdEditToggle = 447,
        kIdCopy = 32877,
        kIdPaste = 32878,
        // tool row
        kSelect = 346,
        kGrid = 347,
        kPicture = 915,
        kZoomIn = 444,
        kZoomOut = 913,
        kZoom100 = 141,
        kPan = 445,
        kDraw = 446,
        kWhole = 567,
        kUndo = 142,
        kDelete = 932,
        kMode = 898,
    };
    static constexpr int kContextMenu = res::IDR_POPUP_CONDITION_EDIT;

    // The extractor factory is the range library's when none is given.
    EvaluationRangeSetting(wxWindow* parent, ConditionPageBindings bindings,
                           RangeExtractionRun::Factory extractor = nullptr);
    ~EvaluationRangeSetting() override;

    // The page became visible: shared view state, picture, selection, limits, list.
    void ShowPage();
    // A loaded condition replaced the working one: its counts and percentage in the boxes, the view
    // in its mode with its search area, and an automatic condition extracted again on this data.
    void AfterConditionLoad();
    // Runs a command of the tool row, the settings button or the menu as a click would.
    void Command(int id);
    // The extraction with pendingAction's roll-back; true when it ended with OK.
    bool ExtractRanges();

    EvaluationRangeImageView* View() const { return m_view; }
    MyFreezableListCtrl* List() const { return m_list; }
    CZyButton* Tool(int id) const;
    ZyEditBox* CountBox() const { return m_countBox; }
    ZyEditBox* PercentBox() const { return m_percentBox; }
    RangePageState& PageState() { return m_state; }

private:
    void Build();
    void LayoutPage();
    void WriteConditionTexts();
    void RefreshConditionTexts();
    void RefreshRangeList(bool refreshing);
    void UpdateToolButtons();
    void UpdateZoomButtons();
    void PublishViewState();
    void SetTool(int mode);
    void OnToolButton(int id);
    void OnModeButton();
    void OnWholeImage();
    void OnConditionSettings();
    void OnViewNotify(wxCommandEvent& event);
    void OnSelectionChanged();
    void OnListSelection();
    void OnZoomChanged();
    void OnContextMenu();
    void OnCharHook(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void Copy();
    void Paste();
    void MarkChanged();
    wxString Text(int id) const;

    ConditionPageBindings m_b;
    EvaluationCondition& m_condition;
    RangePageState m_state;
    RangeExtractionRun::Factory m_extractor;
    std::unique_ptr<ConditionClipboard> m_clipboard;
    EvaluationRangeImageView* m_view = nullptr;
    MyFreezableListCtrl* m_list = nullptr;
    CZyGroupBox* m_group = nullptr;
    wxWindow* m_countLabel = nullptr;
    wxWindow* m_percentLabel = nullptr;
    wxWindow* m_listLabel = nullptr;
    ZyEditBox* m_countBox = nullptr;
    ZyEditBox* m_percentBox = nullptr;
    CZyBTButton* m_settings = nullptr;
    std::map<int, CZyButton*> m_tools;
    std::vector<wxRect> m_separators;
    int m_viewTop = 48; // below the tool row, which grows with the text resolution
    bool m_firstPaintDone = false;
    bool m_refreshing = false;
    bool m_settingListSelection = false;
};

} // namespace zy
