#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/spot/SpotPageState.h"
#include "app/spot/window/ConditionImagePage.h"
#include "shared/SpotColorValues.h"

#include <vector>

class wxStaticText;

namespace zy {

class CZyBTButton;
class SpotImageView;

// The spot page of the evaluation-condition dialog: the spots of the first evaluation range drawn,
// moved and deleted on the picture (explicit spots) or laid out as a grid by the new-layout dialog,
// a list of the spots and, under the picture, the values of the one selected spot.
//
// Hosting: as EvaluationRangeSetting (same bindings; conditionChanged is the host's flag of a changed
// condition); call ShowPage() every time it becomes the visible page. It edits only the bound working
// copy; spotCount of explicit spots follows the list only where the page converts a grid.
class SpotSetting : public ConditionImagePage, public SharedControlColors {
public:
    enum : int {
        kIdPage = 358,
        kIdView = 422,
        kIdList = 405,
        kIdNewLayout = 402,
        kIdNewShape = 403,
        kIdListTitle = 863,
        kIdStatus = 475,
        kIdSelectTool = 425,
        // tool row
        kSelect = 426,
        kGrid = 427,
        kPicture = 916,
        kCross = 451,
        kZoomIn = 428,
        kZoomOut = 914,
        kZoomReset = 423,
        kPan = 424,
        kCircle = 429,
        kRectangle = 430,
        kPolygon = 431,
        kUndo = 432,
        kDelete = 433,
        kLayout = 935,
    };

    SpotSetting(wxWindow* parent, ConditionPageBindings bindings, UserMessages& messages);
    ~SpotSetting() override;

    // The page became visible: shared view state, picture, range flags, list.
    void ShowPage();

    SpotImageView* View() const { return m_view; }
    wxString StatusText() const;
    int ShownSpot() const { return m_shownSpot; }
    SpotPageState& PageState() { return m_state; }
    // Selection from the list (a click on a row, Up, Down).
    void SelectionFromList();

private:
    void Build();
    void LayoutPage() override;
    void RefreshList();
    // Refreshes the list and shows again the values of the one selected row's spot (none else):
    // every change of the spots or of the first range goes through here.
    void RefreshListAndValues();
    void SpotAdded();
    void SelectionFromView();
    void ClearValues();
    void ShowValues(int index);
    void ShowStatus(const SpotColorValues* values);
    void UpdateLayoutButtons();
    void UpdateToolButtons() override;
    void ToSelectTool();
    // The two buttons, the select tool and the page's own tools.
    void PageCommand(int id) override;
    void OnToolButton(int id);
    void OnNewLayout();
    void OnGridToExplicit();
    void OnDelete();
    void OnNewShape();
    void OnViewNotify(wxCommandEvent& event);
    void OnContextMenu() override;
    void OnCharHook(wxKeyEvent& event);
    void Copy() override;
    void Paste() override;
    void MarkChanged();
    void SetListSelection(const std::vector<int>& rows);

    SpotPageState m_state;
    SpotImageView* m_view = nullptr;
    CZyBTButton* m_newLayout = nullptr;
    CZyBTButton* m_newShape = nullptr;
    wxStaticText* m_listTitle = nullptr;
    wxStaticText* m_status = nullptr;
    int m_shownSpot = -1;
};

} // namespace zy
