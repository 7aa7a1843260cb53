#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/spot/RangeExtractionRun.h"
#include "app/spot/RangePageState.h"
#include "app/spot/window/ConditionImagePage.h"

namespace zy {

class CZyBTButton;
class CZyGroupBox;
class EvaluationRangeImageView;
class ZyEditBox;

// The evaluation-range page of the evaluation-condition dialog: ranges drawn by hand or extracted
// automatically in an area, a tool row, the extraction parameters and the list of ranges.
//
// Hosting: create it as a child of the dialog's page area with the bindings filled (conditionChanged
// is the model's SpotsNeedEvaluation()), size it with the page area, and call ShowPage() every time
// it becomes the visible page (it re-reads the view state the pages share). It edits only the
// bound working copy; OK or Cancel of the host decides what is kept.
class EvaluationRangeSetting : public ConditionImagePage, public SharedControlColors {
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

    // The extractor factory is the range library's when none is given.
    EvaluationRangeSetting(wxWindow* parent, ConditionPageBindings bindings, UserMessages& messages,
                           RangeExtractionRun::Factory extractor = nullptr);
    ~EvaluationRangeSetting() override;

    // The page became visible: shared view state, picture, selection, limits, list.
    void ShowPage();
    // A loaded condition replaced the working one: its counts and percentage in the boxes, the view
    // in its mode with its search area, and an automatic condition extracted again on this data.
    void AfterConditionLoad();
    // The extraction with pendingAction's roll-back; true when it ended with OK.
    bool ExtractRanges();

    EvaluationRangeImageView* View() const { return m_view; }
    ZyEditBox* CountBox() const { return m_countBox; }
    ZyEditBox* PercentBox() const { return m_percentBox; }
    RangePageState& PageState() { return m_state; }

private:
    void Build();
    void LayoutPage() override;
    // The seven columns share the list's width, what a vertical scroll bar leaves of it too.
    void SpreadColumns();
    void WriteConditionTexts();
    void RefreshConditionTexts();
    void RefreshRangeList(bool refreshing);
    void UpdateToolButtons() override;
    // The settings button, the edit toggle and the page's own tools.
    void PageCommand(int id) override;
    void OnToolButton(int id);
    void OnModeButton();
    void OnWholeImage();
    void OnConditionSettings();
    void OnViewNotify(wxCommandEvent& event);
    void OnSelectionChanged();
    void OnListSelection();
    void OnContextMenu() override;
    void OnCharHook(wxKeyEvent& event);
    void FirstPainted() override;
    void Copy() override;
    void Paste() override;
    void MarkChanged();

    RangePageState m_state;
    RangeExtractionRun::Factory m_extractor;
    EvaluationRangeImageView* m_view = nullptr;
    CZyGroupBox* m_group = nullptr;
    wxWindow* m_countLabel = nullptr;
    wxWindow* m_percentLabel = nullptr;
    wxWindow* m_listLabel = nullptr;
    ZyEditBox* m_countBox = nullptr;
    ZyEditBox* m_percentBox = nullptr;
    CZyBTButton* m_settings = nullptr;
    bool m_refreshing = false;
};

} // namespace zy
