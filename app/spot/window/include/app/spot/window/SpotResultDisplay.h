#pragma once

#include "app/spot/SpotResultPageModel.h"
#include "app/spot/SpotResultTable.h"

#include <wx/panel.h>

#include <vector>

namespace zy {

class CZyBTButton;
class CZyDynamicTab;
class MyFreezableListCtrl;
class SpotResultImageView;
class TextSource;
class UserMessages;

// The spot result page of the evaluation-condition dialog: on the left the result picture (the
// owner's image view, given with SetImageView), on the right one tab per evaluation range over the
// list of the range's spots and statistics; between them a splitter the user drags. Button 420
// chooses the shown values, 1001 edits the selected spots' settings, Ctrl+C copies the selected
// rows as text.
class SpotResultDisplay : public wxPanel {
public:
    enum : int {
        kIdList = 100,
        kIdRangeTabs = 350,
        kIdColorTable = 420,
        kIdImageView = 422,
        kIdAdvanced = 1001,
        kIdCopy = 32885,
    };
    static constexpr int kSplitterWidth = 8;

    // All borrowed: the page's model and table, the range index the three pages share (its only
    // element) and the owner's flag of changed chosen lists.
    SpotResultDisplay(wxWindow* parent, SpotResultPageModel& model, SpotResultTable& table,
                      const TextSource* texts, UserMessages& messages, std::vector<int>& currentRangeList,
                      int& displayItemsChanged);

    // The list's texts from the language library.
    static SpotResultTable::Texts TableTexts(const TextSource* texts);

    // The picture on the left (a child of the page, id kIdImageView): the page places it beside the
    // splitter, marks the shown range in it and follows the range the user clicks there.
    void SetImageView(SpotResultImageView* view);
    SpotResultImageView* ImageView() const { return m_view; }
    // The owner's refresh: the view gets the picture and shows the range of the selected tab.
    void RefreshPicture(const wxImage& picture);
    // Shown: spots evaluated when flagged, tabs, columns and rows of the shared range.
    void ShowPage();
    // After the owner loaded a condition file: everything again, range 1 shown.
    void ReloadAfterConditionLoad();
    void SelectRange(int range);
    // The selected rows as text on the clipboard; false when the clipboard cannot be opened.
    bool CopySelectedRows();
    // Opens the colour-value table dialog and the per-spot settings dialog.
    void OnColorTable();
    // What OK of the colour-value table dialog does: the list rebuilt with the chosen items, and the
    // first colour-value column that was not shown before scrolled into view.
    void ApplyDisplayItems(std::vector<std::int16_t> valueItems, std::vector<std::int16_t> statisticItems);
    void OnAdvancedSettings();

    // Moves the splitter by dx unless either side would become narrower than a quarter of the page.
    bool DragSplitter(int dx);
    // The rows as the list shows them.
    const std::vector<SpotResultTable::Row>& Rows() const { return m_rows; }
    MyFreezableListCtrl* List() const { return m_list; }
    CZyDynamicTab* RangeTabs() const { return m_tabs; }
    CZyBTButton* AdvancedButton() const { return m_advanced; }
    wxRect SplitterRect() const { return m_splitter; }

private:
    void Reevaluate();
    void FillRangeTabs();
    void BuildColumnsAndRows();
    void ShowRows();
    void UpdateAdvancedButton();
    void MarkRangeInView(int range);
    void OnViewNotify(wxCommandEvent& event);
    void LayoutPage();
    void PlaceRight();
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    SpotResultPageModel& m_model;
    SpotResultTable& m_table;
    const TextSource* m_texts;
    UserMessages& m_messages;
    std::vector<int>& m_currentRangeList;
    int& m_displayItemsChanged;
    CZyBTButton* m_colorTable = nullptr;
    CZyBTButton* m_advanced = nullptr;
    CZyDynamicTab* m_tabs = nullptr;
    MyFreezableListCtrl* m_list = nullptr;
    SpotResultImageView* m_view = nullptr;
    wxRect m_viewRect;
    wxRect m_splitter;
    bool m_dragging = false;
    int m_lastX = 0;
    int m_columnsShown = -1;
    int m_advancedWidth = 0;
    std::vector<SpotResultTable::Row> m_rows;
};

} // namespace zy
