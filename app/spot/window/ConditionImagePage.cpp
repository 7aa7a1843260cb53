/*
 * Joins a row of tools, a picture view and a list into one page over an evaluation condition. Tool
 * clicks and menu items both arrive in Command, which handles copy, paste and the picture tools
 * and hands other ids to PageCommand. Changes of tool or zoom are read from the view's state and
 * passed on to the buttons and the shared view state. BuildTools must run before PlaceView, which
 * needs m_viewTop, and AttachViewAndList before whatever uses the view or the list.
 */
#include "app/spot/window/ConditionImagePage.h"

#include "app/controls/CZyButton.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/core/MenuItemIds.h"
#include "app/spot/RangePageState.h"
#include "app/spot/window/ConditionPageParts.h"
#include "app/spot/window/EvaluationRangeImageView.h"

#include <wx/dcbuffer.h>
#include <wx/grid.h>
#include <wx/menu.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kRightColumnWidth = 250;

} // namespace

ConditionImagePage::ConditionImagePage(wxWindow* parent, int id, ConditionPageBindings bindings,
                                       UserMessages& messages, ConditionClipboard::Kind kind,
                                       const PictureTools& tools)
    : wxPanel(parent, id, wxDefaultPosition, parent->GetClientSize(), wxTAB_TRAVERSAL | wxWANTS_CHARS),
      m_b(std::move(bindings)), m_messages(messages), m_condition(*m_b.condition),
      m_clipboard(std::make_unique<ConditionClipboard>(kind)), m_pictureTools(tools) {
    // wxAutoBufferedPaintDC in the paint handler requires this style; it also stops the system
    // from erasing the background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
}

ConditionImagePage::~ConditionImagePage() = default;

wxString ConditionImagePage::Text(int id) const {
    return PageText(m_b.texts, id);
}

CZyButton* ConditionImagePage::Tool(int id) const {
    return FindTool(m_tools, id);
}

void ConditionImagePage::BuildTools(std::span<const ToolButtonDef> tools) {
    m_viewTop = BuildToolRow(
        this, tools, m_b.texts, [this](int id) { Command(id); }, m_tools, m_separators);
}

void ConditionImagePage::AttachViewAndList(EvaluationRangeImageView* view, MyFreezableListCtrl* list) {
    m_pageView = view;
    m_list = list;
    view->Bind(IVN_ZOOM_CHANGED, [this](wxCommandEvent&) { OnZoomChanged(); });
    BindViewContextMenu(this, view, [this] { OnContextMenu(); });
    list->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) {
        SelectRowForMenu(event.GetRow());
        OnContextMenu();
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { Command(CommandFromMenuItem(event.GetId())); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintPageFrame(dc, GetClientSize(), m_separators);
        if (!m_painted) {
            // Set before the call, so that a repaint caused by FirstPainted does not run it a
            // second time.
            m_painted = true;
            FirstPainted();
        }
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutPage(); });
}

void ConditionImagePage::SelectRowForMenu(int row) {
    // As a list does: the right button selects the row under it unless it is selected already, so
    // that the menu's Copy copies the row the user pointed at.
    if (row < 0 || row >= m_list->GetItemCount() || m_list->IsItemSelected(row)) return;
    // Clearing and selecting would each raise a selection event. The flag silences both, and
    // m_onListRows is then called once, with the final selection.
    m_settingListSelection = true;
    m_list->ClearSelection();
    m_list->SelectItem(row, true);
    m_settingListSelection = false;
    if (m_onListRows) m_onListRows();
}

// Needs the list from AttachViewAndList. onRows is kept as well, for SelectRowForMenu.
void ConditionImagePage::BindListSelection(std::function<void()> onRows, std::function<void()> onEmpty) {
    m_onListRows = onRows;
    Bind(EVT_LIST_CLICK_ITEM, [onRows](wxCommandEvent&) { onRows(); });
    Bind(EVT_LIST_CLICK_EMPTY, [onEmpty](wxCommandEvent&) { onEmpty(); });
    m_list->Bind(wxEVT_GRID_RANGE_SELECTED, [this, onRows](wxGridRangeSelectEvent& event) {
        event.Skip();
        // Deferred until the grid has finished handling the event, so that onRows sees the
        // completed selection. The flag is tested now, because it is already cleared when the
        // deferred call runs.
        if (!m_settingListSelection) CallAfter(onRows);
    });
}

ConditionImagePage::Column ConditionImagePage::PlaceView(std::span<const int> titleIds, int padding,
                                                         int belowView) {
    const wxSize client = GetClientSize();
    const int dpi = std::max(96, GetDPI().y);
    int column = GetTextExtent("0000").x + padding;
    for (int id : titleIds)
        column = std::max(column, GetTextExtent(Text(id)).x + padding);
    Column c;
    // The widest title sets the width of all columns. At 96 dpi six columns of 50 pixels need 300
    // and beat the minimum of 250; at 144 dpi the minimum is 375 and wins.
    c.width = std::max(kRightColumnWidth * dpi / 96, int(titleIds.size()) * column);
    // The view keeps at least 40 pixels of width, and of height below. In a very narrow window the
    // right column runs past the edge instead.
    const int viewRight = std::max(kGap + 40, client.x - kGap - c.width - kGap);
    c.bottom = std::max(m_viewTop + 40, client.y - kGap - belowView);
    m_pageView->SetSize(kGap, m_viewTop, viewRight - kGap, c.bottom - m_viewTop);
    c.left = viewRight + kGap;
    return c;
}

void ConditionImagePage::FinishLayout() {
    m_list->ForceRefresh();
    PublishViewState();
    Refresh();
}

void ConditionImagePage::Command(int id) {
    if (id == kIdCopy)
        Copy();
    else if (id == kIdPaste)
        Paste();
    else if (!RunPictureTool(id))
        PageCommand(id);
}

// Returns true when the id is one of the picture tools, even if the tool had nothing to change;
// false lets Command pass it on to PageCommand.
bool ConditionImagePage::RunPictureTool(int id) {
    const PictureTools& t = m_pictureTools;
    EvaluationRangeImageView* view = m_pageView;
    DisplayItemLists* items = m_b.displayItems;
    if (id == t.select) {
        SetTool(t.editTool);
    } else if (id == t.grid) {
        view->m_grid = !view->m_grid;
        // The switch is mirrored in the display items, when there are any, so that it outlasts
        // this view.
        if (items != nullptr) items->preferenceWord1 = view->m_grid ? 1 : 0;
        view->Refresh(false);
        UpdateToolButtons();
    } else if (id == t.picture) {
        if (items != nullptr) {
            // Any value other than 1 becomes 1. Without display items there is nothing to switch
            // and the picture stays.
            items->preferenceWord2 = items->preferenceWord2 == 1 ? 0 : 1;
            view->SetImage(PagePicture(m_b));
            view->Refresh(false);
        }
    } else if (id == t.zoomIn) {
        ToggleTool(TOOL_ZOOM_IN);
    } else if (id == t.zoomOut) {
        ToggleTool(TOOL_ZOOM_OUT);
    } else if (id == t.zoomReset) {
        view->ResetZoom();
        SetTool(t.editTool);
    } else if (id == t.pan) {
        ToggleTool(TOOL_PAN);
    } else {
        return false;
    }
    return true;
}

// Pressing the active tool again returns to the page's edit tool.
void ConditionImagePage::ToggleTool(int tool) {
    SetTool(m_pageView->State().m_toolMode == tool ? m_pictureTools.editTool : tool);
}

void ConditionImagePage::SetTool(int tool) {
    m_pageView->SetToolMode(tool);
    UpdateToolButtons();
}

void ConditionImagePage::ShowPictureToolStates() {
    const PictureTools& t = m_pictureTools;
    const int mode = m_pageView->State().m_toolMode;
    const bool zoomed = m_pageView->State().m_zoom > 1.0f;
    Tool(t.select)->SetPressed(mode == t.editTool);
    Tool(t.grid)->SetPressed(m_pageView->m_grid);
    Tool(t.zoomIn)->SetPressed(mode == TOOL_ZOOM_IN);
    Tool(t.zoomOut)->SetPressed(mode == TOOL_ZOOM_OUT);
    // At zoom 1 the pan button is not shown pressed even if the mode is still pan.
    Tool(t.pan)->SetPressed(mode == TOOL_PAN && zoomed);
    if (m_b.shared != nullptr) m_b.shared->toolCode = RangePageState::SharedToolCode(mode, zoomed);
}

void ConditionImagePage::UpdateZoomButtons() {
    const PictureTools& t = m_pictureTools;
    const double zoom = m_pageView->State().m_zoom;
    Tool(t.zoomIn)->Enable(RangePageState::CanZoomIn(zoom));
    for (int id : {t.zoomOut, t.zoomReset, t.pan})
        Tool(id)->Enable(RangePageState::CanZoomOutOrPan(zoom));
}

void ConditionImagePage::OnZoomChanged() {
    UpdateZoomButtons();
    const int tool = m_pageView->State().m_toolMode;
    // The zoom may have reached a limit at which the active tool no longer applies. SetTool is
    // called only for a real change, and the view state is published in either case.
    const int next = RangePageState::ToolAfterZoom(tool, m_pageView->State().m_zoom, m_pictureTools.editTool);
    if (next != tool) SetTool(next);
    PublishViewState();
}

void ConditionImagePage::PublishViewState() {
    PublishSharedView(m_pageView->State(), m_b.shared);
}

void ConditionImagePage::PopupCopyPasteMenu() {
    std::unique_ptr<wxMenu> menu = MakeContextMenu(m_b.menus, kContextMenu);
    if (!menu) return;
    // Menu items carry ids mapped from the command ids; the menu handler maps them back with
    // CommandFromMenuItem before calling Command.
    const int copy = MenuItemId(kIdCopy);
    const int paste = MenuItemId(kIdPaste);
    if (menu->FindItem(copy) != nullptr) menu->Enable(copy, m_list->GetSelectedCount() > 0);
    if (menu->FindItem(paste) != nullptr) menu->Enable(paste, m_clipboard->CanPaste(m_condition));
    // PopupMenu returns only after the menu has closed, so the menu may be destroyed at the end of
    // this method.
    PopupMenu(menu.get());
}

} // namespace zy
