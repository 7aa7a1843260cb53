/*
 * Shows the results of a spot evaluation range by range: a picture on the left, a draggable
 * splitter, and on the right a strip of range tabs around a result list. The selected tab is the
 * shared state: the list's rows, the range marked in the picture and the rows offered for editing
 * are all looked up by it. Tab clicks and picks in the picture meet in SelectRange. Whoever
 * refills the tabs first re-evaluates the model, then selects a tab, then rebuilds the list,
 * because the rows are read for the selected tab. The two buttons open dialogs whose results go
 * into the table or the model before the list is refreshed.
 */
#include "app/spot/window/SpotResultDisplay.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/ColorTableModel.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/ColorTableSetting.h"
#include "app/spot/window/ConditionPageParts.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/spot/window/SpotResultImageView.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kEdge = 9;
constexpr int kButtonHeight = 24;
constexpr int kColorTableWidth = 100;
constexpr int kAdvancedWidth = 140;
constexpr int kTabTextWidth = 30;
const wxColour kFrame(0x99, 0x99, 0x99);

// The columns are laid out for the list's texts: at the text resolution where that is above the
// screen's (the screen's millimetres may answer 96 under 144-dpi texts).
int Dpi(wxWindow* w) {
    // The result is at least 96, so widths computed as n * dpi / 96 do not fall below their 96-dpi
    // size.
    return std::max({96, w->GetDPI().x, TextDpi(w)});
}

// A text's width as the window's pictures draw it (through a memory context, which may differ from
// the toolkit's own measure when the text resolution is scaled).
int DrawnWidth(const wxWindow* w, const wxString& text) {
    wxMemoryDC dc;
    dc.SetFont(w->GetFont());
    return dc.GetTextExtent(text).x;
}

// A column caption's width in the list's header, with its margins.
int CaptionWidth(wxGrid* list, const wxString& caption) {
    wxMemoryDC dc;
    dc.SetFont(list->GetLabelFont());
    return dc.GetTextExtent(caption).x + 16;
}

// The caption gets 32 pixels of room: with a minimum of 100, a text of 60 pixels gives 100 and one
// of 80 gives 112.
int ButtonWidth(const wxWindow* button, int minimum) {
    return std::max(minimum, DrawnWidth(button, button->GetLabel()) + 32);
}

// A stretched button draws its picture at the width it had when the pictures were loaded; it is as
// high as its picture (taller for a larger font), placed by its bottom.
void Place(CZyBTButton* button, int x, int y, int width, int height) {
    // Compared before SetSize overwrites the old width; the pictures are reloaded for a new width
    // only.
    const bool widthChanged = button->GetSize().x != width;
    button->SetSize(x, y, width, height);
    if (widthChanged) button->LoadImages(1, 3271, 3272, 3273, 3274);
    const int drawn = std::max(height, button->DrawHeight());
    // Keeps the bottom edge where y and height put it: y 9, height 24 and a picture 30 high give a
    // top of 3 and the same bottom at 33. The top is not allowed above the page.
    button->SetSize(x, std::max(0, y + height - drawn), width, drawn);
}

} // namespace

SpotResultDisplay::SpotResultDisplay(wxWindow* parent, SpotResultPageModel& model, SpotResultTable& table,
                                     const TextSource* texts, UserMessages& messages,
                                     std::vector<int>& currentRangeList, int& displayItemsChanged)
    : wxPanel(parent, 450, wxDefaultPosition, wxSize(800, 500)), m_model(model), m_table(table),
      m_texts(texts), m_messages(messages), m_currentRangeList(currentRangeList),
      m_displayItemsChanged(displayItemsChanged) {
    // wxAutoBufferedPaintDC in OnPaint requires this style, which leaves the whole background to
    // the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const auto text = [texts](const std::string& placeholder) {
        return wxString::FromUTF8(ZyDialog::ExpandPlaceholders(placeholder, texts));
    };
    m_colorTable = new CZyBTButton(this, kIdColorTable, text(TextPlaceholder<res::IDS_COLOR_TABLE_BUTTON>),
                                   wxDefaultPosition, wxSize(kColorTableWidth, kButtonHeight));
    m_colorTable->LoadImages(1, 3271, 3272, 3273, 3274);
    m_advanced =
        new CZyBTButton(this, kIdAdvanced, text(TextPlaceholder<res::IDS_SPOT_SETTINGS_TITLE>) + "...",
                        wxDefaultPosition, wxSize(kAdvancedWidth, kButtonHeight));
    m_advanced->LoadImages(1, 3271, 3272, 3273, 3274);
    m_tabs = new CZyDynamicTab();
    // room for a range's number: 30 pixels at 96 dpi, scaled with the text
    m_tabs->Create(wxRect(0, 0, 300, 300), kTabTextWidth * Dpi(this) / 96, this, kIdRangeTabs, true);
    m_list = new MyFreezableListCtrl(this, kIdList);
    // results are not inputs: no cell opens an editor (the settings change through their button)
    m_list->Clicks().LockAllColumns();
    m_list->SubclassHeader();

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnColorTable(); }, kIdColorTable);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvancedSettings(); }, kIdAdvanced);
    Bind(
        EVT_ZY_TAB_SELECTED, [this](wxCommandEvent& event) { SelectRange(event.GetInt()); }, kIdRangeTabs);
    Bind(EVT_LIST_CLICK_ITEM, [this](wxCommandEvent&) { UpdateAdvancedButton(); });
    Bind(EVT_LIST_CLICK_EMPTY, [this](wxCommandEvent&) { UpdateAdvancedButton(); });
    // Selections made without a click, for example with the keyboard, change what can be edited
    // too. Skip lets the grid go on handling the event.
    m_list->Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& event) {
        event.Skip();
        UpdateAdvancedButton();
    });
    wxAcceleratorEntry copy(wxACCEL_CTRL, 'C', kIdCopy);
    SetAcceleratorTable(wxAcceleratorTable(1, &copy));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopySelectedRows(); }, kIdCopy);
    // Return and Escape do nothing on this page, as on the other two
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (!PageSwallowsDialogKey(event)) event.Skip();
    });
    Bind(wxEVT_PAINT, &SpotResultDisplay::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutPage(); });
    Bind(wxEVT_LEFT_DOWN, &SpotResultDisplay::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &SpotResultDisplay::OnMouse, this);
    Bind(wxEVT_MOTION, &SpotResultDisplay::OnMouse, this);
    // The capture is already gone here, so the drag just ends without ReleaseMouse.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    LayoutPage();
}

// Looks up the table's texts by wrapping a numeric id as a placeholder, so id 12 is expanded from
// {{12}}. The id arrays are read by the same index as the name arrays and must keep their order
// and at least their length.
SpotResultTable::Texts SpotResultDisplay::TableTexts(const TextSource* texts) {
    const auto text = [texts](int id) {
        return ZyDialog::ExpandPlaceholders("{{" + std::to_string(id) + "}}", texts);
    };
    SpotResultTable::Texts t;
    for (std::size_t i = 0; i < t.valueNames.size(); ++i)
        t.valueNames[i] = text(kColorValueNameIds[i]);
    for (std::size_t i = 0; i < t.statisticNames.size(); ++i)
        t.statisticNames[i] = text(kStatisticNameIds[i]);
    t.numberTitle = text(res::IDS_GAMUT_NUMBER);
    t.invalidPixelTitle = text(res::IDS_PROP_INVALID_PIXELS);
    t.userCalibrationTitle = text(res::IDS_PROP_USER_CALIBRATION);
    t.on = text(res::IDS_ON);
    t.off = text(res::IDS_OFF);
    return t;
}

// Attaches the picture view, which may come after the page was laid out: it takes the rectangle
// that the last layout left in m_viewRect. Null detaches it, and the methods that use the view
// then skip it.
void SpotResultDisplay::SetImageView(SpotResultImageView* view) {
    m_view = view;
    if (m_view == nullptr) return;
    m_view->m_rulers = true; // before its size: the rulers' band is laid out with it
    m_view->SetSize(m_viewRect);
    m_view->SetToolMode(TOOL_PICK_RANGE);
    m_view->State().m_overridesDisabled = 1;
    m_view->Bind(EVT_EDIT_VIEW_NOTIFY, &SpotResultDisplay::OnViewNotify, this);
    MarkRangeInView(m_tabs->GetCurSel());
}

// Resets the editor's selection before marking the current tab's range again. An invalid picture
// leaves the old image in place, but the view is still redrawn.
void SpotResultDisplay::RefreshPicture(const wxImage& picture) {
    if (m_view == nullptr) return;
    m_view->Editor().ResetRangeSelection();
    MarkRangeInView(m_tabs->GetCurSel());
    if (picture.IsOk()) m_view->SetImage(picture);
    m_view->Refresh();
}

// Makes the given range the single selected one. The flags are cleared first and the bounds
// updated last, so that they match the new selection. A range the editor does not have, such as
// -1, leaves nothing selected, yet it is still stored as the view's current range.
void SpotResultDisplay::MarkRangeInView(int range) {
    if (m_view == nullptr) return;
    EvaluationRangeEditor& editor = m_view->Editor();
    editor.ClearRangeSelectionFlags();
    if (range >= 0 && range < editor.RangeCount()) editor.SelectRange(range);
    editor.UpdateSelectionBounds();
    m_view->m_currentRange = range;
    m_view->Refresh();
}

void SpotResultDisplay::OnViewNotify(wxCommandEvent& event) {
    if (event.GetInt() != SVN_RANGE_PICKED || m_view == nullptr) return;
    const int picked = m_view->Spots().m_pickedRange;
    // A pick of the range already shown is ignored, which spares a rebuild of the list and keeps
    // its rows as they are.
    if (picked >= 0 && picked != m_tabs->GetCurSel()) SelectRange(picked);
}

// Computes the view's and the splitter's rectangles from the page size and leaves the rest to
// PlaceRight. It is run by the constructor and by each size event.
void SpotResultDisplay::LayoutPage() {
    const wxSize client = GetClientSize();
    const int colorTableWidth = ButtonWidth(m_colorTable, kColorTableWidth);
    Place(m_colorTable, client.x - kEdge - colorTableWidth, kEdge, colorTableWidth, kButtonHeight);
    const int top = 17 + kButtonHeight;
    const int bottom = std::max(top + 1, client.y - kEdge);
    // The view stretches; the list side keeps its width (half the page at first).
    const int rightWidth =
        m_splitter.IsEmpty() ? (client.x - 2 * kEdge - kSplitterWidth) / 2 : m_tabs->GetRect().width;
    const int viewRight = std::max(kEdge + 1, client.x - kEdge - rightWidth - kSplitterWidth);
    // The constructor from two points includes both corners, so 1 is taken off the right and
    // bottom limits.
    m_viewRect = wxRect(wxPoint(kEdge, top), wxPoint(viewRight - 1, bottom - 1));
    m_splitter = wxRect(viewRight, 0, kSplitterWidth, client.y);
    PlaceRight();
    Refresh();
}

// Places what depends on the splitter, from m_viewRect and m_splitter as they stand. LayoutPage
// and DragSplitter both set these first and then call here.
void SpotResultDisplay::PlaceRight() {
    const wxSize client = GetClientSize();
    // wide enough for its caption in the font it has now (the owner's font reaches it late)
    m_advancedWidth = ButtonWidth(m_advanced, kAdvancedWidth);
    // The first layout runs in the constructor, before a view is attached.
    if (m_view != nullptr) m_view->SetSize(m_viewRect);
    // The button ends flush with the view's right edge. The view's top is 17 + 24 = 41, so the
    // button's top is 41 - 8 - 24 = 9, level with the colour table button.
    Place(m_advanced, m_viewRect.GetRight() + 1 - m_advancedWidth, m_viewRect.y - 8 - kButtonHeight,
          m_advancedWidth, kButtonHeight);
    const int tabsLeft = m_splitter.GetRight() + 1;
    m_tabs->SetSize(tabsLeft, m_viewRect.y, std::max(1, client.x - kEdge - tabsLeft), m_viewRect.height);
    // the list in the strip's page area: 9 pixels in at the sides and bottom, 34 below the top
    const wxRect strip = m_tabs->GetRect();
    // The height loses 34 at the top and 9 at the bottom, 43 together, and the width loses 9 on
    // both sides. At least one pixel remains in a tiny window.
    m_list->SetSize(strip.x + 9, strip.y + 34, std::max(1, strip.width - 18), std::max(1, strip.height - 43));
    m_tabs->RecalcLayout();
    m_tabs->Refresh();
}

// Moves the splitter by dx and returns false, with nothing changed, if either side would become
// narrower than a quarter of the page. On a page 800 wide, both sides keep at least 200 pixels.
bool SpotResultDisplay::DragSplitter(int dx) {
    const int width = GetClientSize().x;
    const int viewWidth = m_viewRect.width + dx;
    const int tabsWidth = m_tabs->GetRect().width - dx;
    if (viewWidth < width / 4 || tabsWidth < width / 4) return false;
    m_viewRect.width = viewWidth;
    m_splitter.x += dx;
    PlaceRight();
    Refresh();
    // Paints at once, so that the line follows the mouse during the drag instead of waiting for
    // idle time.
    Update();
    return true;
}

// Runs the splitter drag: a press on the splitter captures the mouse, motion moves it and the
// release ends it. The capture keeps the motion coming when the pointer leaves the page or passes
// over a child window.
void SpotResultDisplay::OnMouse(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    if (event.LeftDown() && m_splitter.Contains(p)) {
        CaptureMouse();
        m_dragging = true;
        m_lastX = p.x;
    } else if (event.Dragging() && m_dragging) {
        // After a refused move m_lastX stays, so the distance adds up and the splitter meets the
        // pointer again when it comes back.
        if (DragSplitter(p.x - m_lastX)) m_lastX = p.x;
    } else if (event.LeftUp() && m_dragging) {
        m_dragging = false;
        if (HasCapture()) ReleaseMouse();
    }
    SetCursor(m_splitter.Contains(p) || m_dragging ? ProgramCursor(890, this) : wxNullCursor);
    event.Skip();
}

void SpotResultDisplay::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(kFrame));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);
    // The line runs down the middle of the splitter; the pixels beside it belong to the grip as
    // well.
    const int middle = m_splitter.x + m_splitter.width / 2;
    dc.DrawLine(middle, m_splitter.y, middle, m_splitter.GetBottom() + 1);
}

// Rebuilds the tabs with numbers from 1, so tab index 0 reads "1". Removing the tabs drops the old
// selection, so a caller that wants to keep it must read it beforehand and set it afterwards.
void SpotResultDisplay::FillRangeTabs() {
    m_tabs->RemoveAllTabs();
    for (int r = 0; r < m_model.RangeCount(); ++r) {
        m_tabs->AddTab(wxString::Format("%d", r + 1));
        m_tabs->RecalcLayout();
    }
    m_tabs->Refresh();
}

// Refills the list for the selected tab, which must therefore be set first. The columns are kept
// while their number stays the same, so a change of range replaces just the rows. Setting
// m_columnsShown to -1 forces new columns.
void SpotResultDisplay::BuildColumnsAndRows() {
    m_list->DeleteAllItems();
    const std::vector<std::string> titles = m_table.ColumnTitles();
    if (m_columnsShown != int(titles.size()) || m_list->GetColumnCount() == 0) {
        // Deleting from the end leaves the indexes of the remaining columns unchanged.
        while (m_list->GetColumnCount() > 0)
            m_list->DeleteColumn(m_list->GetColumnCount() - 1);
        const int dpi = Dpi(this);
        for (std::size_t c = 0; c < titles.size(); ++c) {
            const wxString title = wxString::FromUTF8(titles[c]);
            const bool setting = int(c) >= m_table.FirstSettingColumn();
            // At 144 dpi the first column starts at 110 * 144 / 96 = 165 pixels and the others at
            // 120.
            int width = c == 0 ? 110 * dpi / 96 : 80 * dpi / 96;
            // the statistics' names fit the first column
            if (c == 0)
                for (const std::string& name : m_table.StatisticNames())
                    width = std::max(width, DrawnWidth(m_list, wxString::FromUTF8(name)) + 16);
            // Setting columns drop the default width and fit their title, with a smaller margin
            // for the last one.
            if (setting)
                width =
                    m_list->GetTextExtent(title).x + (int(c) == m_table.LastColumn() ? 10 : 20) * dpi / 96;
            // and its caption whole (a long colour value's name)
            width = std::max(width, CaptionWidth(m_list, title));
            m_list->InsertColumn(int(c), title, width, c == 0 || setting ? wxALIGN_CENTRE : wxALIGN_RIGHT);
        }
        m_columnsShown = int(titles.size());
    }
    const int range = m_tabs->GetCurSel();
    // The evaluation library's statistics function is handed over here, so the model computes the
    // statistic rows with it.
    m_rows = m_model.Rows(range, EvalRangeSpotLibrary::EntryPoints().spotStatistics);
    ShowRows();
}

// Appends m_rows to the list, which BuildColumnsAndRows has emptied. The batch holds back
// repainting until the texts and widths are set.
void SpotResultDisplay::ShowRows() {
    m_list->BeginBatch();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const SpotResultTable::Row& row = m_rows[r];
        // An empty row still gets its list item, so that list indexes and m_rows indexes stay
        // equal; CopySelectedRows relies on that.
        m_list->InsertItem(int(r), wxString::FromUTF8(row.empty() ? std::string() : row[0]));
        for (std::size_t c = 1; c < row.size(); ++c)
            m_list->SetItemText(int(r), int(c), wxString::FromUTF8(row[c]));
    }
    // the widest values (six digits and six decimals) whole: a column grows to its widest cell
    m_list->WidenColumnsToCells();
    m_list->EndBatch();
}

void SpotResultDisplay::UpdateAdvancedButton() {
    m_advanced->Enable(m_model.CanEditSelection(m_tabs->GetCurSel(), m_list->GetSelectedItems()));
}

// Brings the page up to date when it is shown. The range to show is the first in the shared list,
// or 0 if that is empty. An index beyond the model's ranges selects no tab and marks nothing in
// the picture.
void SpotResultDisplay::ShowPage() {
    const int r = m_currentRangeList.empty() ? 0 : m_currentRangeList.front();
    Reevaluate();
    FillRangeTabs();
    if (r >= 0 && r < m_model.RangeCount()) m_tabs->SetCurSel(r);
    BuildColumnsAndRows();
    // Stays off until a click or a selection in the list makes UpdateAdvancedButton ask the model
    // again.
    m_advanced->Enable(false);
    MarkRangeInView(r);
}

void SpotResultDisplay::Reevaluate() {
    // the evaluation of every spot of every range may take a moment
    wxBusyCursor wait;
    m_model.ReevaluateIfNeeded();
}

// Starts again at the first range, since an index remembered from before may not fit the loaded
// condition. Without ranges, -1 clears the mark in the picture.
void SpotResultDisplay::ReloadAfterConditionLoad() {
    Reevaluate();
    FillRangeTabs();
    if (m_model.RangeCount() > 0) m_tabs->SetCurSel(0);
    BuildColumnsAndRows();
    m_advanced->Enable(false);
    MarkRangeInView(m_model.RangeCount() > 0 ? 0 : -1);
}

// Common end of a tab click and a pick in the picture. The tab is set before the list is rebuilt,
// as the rows depend on it. An index outside the model's ranges changes nothing.
void SpotResultDisplay::SelectRange(int range) {
    if (range < 0 || range >= m_model.RangeCount()) return;
    if (m_tabs->GetCurSel() != range) m_tabs->SetCurSel(range);
    BuildColumnsAndRows();
    MarkRangeInView(range);
    // Replaces the shared list by this one range, which ShowPage reads back later.
    m_currentRangeList.assign(1, range);
    UpdateAdvancedButton();
}

// The text is made from m_rows, not from the list's cells. Returns false if the clipboard cannot
// be opened, and its old content then stays.
bool SpotResultDisplay::CopySelectedRows() {
    const std::string text = SpotResultTable::CopyText(m_rows, m_list->GetSelectedItems());
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || !clipboard->Open()) return false;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    clipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    clipboard->Close();
    return true;
}

void SpotResultDisplay::OnColorTable() {
    ColorTableSetting dialog(this, m_texts, m_table.ValueItems(), m_table.StatisticItems());
    if (dialog.ShowModal() != ZyDialog::kIdOk) return;
    ApplyDisplayItems(dialog.ValueItems(), dialog.StatisticItems());
}

// Takes over a new choice of values and statistics, re-evaluates and rebuilds tabs and list while
// keeping the selected range.
void SpotResultDisplay::ApplyDisplayItems(std::vector<std::int16_t> valueItems,
                                          std::vector<std::int16_t> statisticItems) {
    // A copy, because SetItems replaces the items and the old ones are needed below to find the
    // added column.
    const std::vector<std::int16_t> before = m_table.ValueItems();
    m_table.SetItems(std::move(valueItems), std::move(statisticItems));
    const int range = m_tabs->GetCurSel();
    // Swapping one value for another leaves the number of columns equal, and the old titles would
    // then stay without this.
    m_columnsShown = -1;
    Reevaluate();
    FillRangeTabs();
    if (range >= 0 && range < m_model.RangeCount()) m_tabs->SetCurSel(range);
    BuildColumnsAndRows();
    m_displayItemsChanged = 1;
    m_advanced->Enable(false);
    // A column just added is brought into view, the scroll bar with it when the list grew wider.
    const std::vector<std::int16_t>& now = m_table.ValueItems();
    for (std::size_t c = 0; c < now.size(); ++c)
        if (std::find(before.begin(), before.end(), now[c]) == before.end()) {
            // Column 0 holds the row names, hence the + 1. With items 1, 2 before and 1, 2, 5 now,
            // index 2 is new and column 3 is shown. The search stops at the first addition.
            m_list->ScrollColumnIntoView(int(c) + 1);
            break;
        }
}

// Opens the settings with the record of the first selected row and applies the confirmed record to
// the whole selection. The selection and range are read before the dialog opens, and both calls to
// the model use these same values.
void SpotResultDisplay::OnAdvancedSettings() {
    const std::vector<int> selected = m_list->GetSelectedItems();
    const int range = m_tabs->GetCurSel();
    if (!m_model.CanEditSelection(range, selected)) return;
    SpotAdvancedSettings dialog(this, m_model.SettingsOfFirstSelected(range, selected), m_texts, m_messages);
    if (dialog.ShowModal() != ZyDialog::kIdOk) return;
    {
        wxBusyCursor wait;
        m_model.ApplySettings(range, selected, dialog.Record());
    }
    m_rows = m_model.Rows(range, EvalRangeSpotLibrary::EntryPoints().spotStatistics);
    // Overwrites the cells in place instead of rebuilding the list, so its rows are not deleted
    // and inserted again.
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (std::size_t c = 0; c < m_rows[r].size(); ++c)
            m_list->SetItemText(int(r), int(c), wxString::FromUTF8(m_rows[r][c]));
    m_list->WidenColumnsToCells();
}

} // namespace zy
