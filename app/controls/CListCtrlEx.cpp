#include "app/controls/CListCtrlEx.h"

#include "app/controls/ColoredCellRenderer.h"
#include "app/controls/ZyEditBox.h"

#include <wx/combo.h>
#include <wx/eventfilter.h>
#include <wx/textentry.h>
#include <wx/weakref.h>

namespace zy {

wxDEFINE_EVENT(EVT_LISTEX_CELL_EDITED, wxCommandEvent);

namespace {

wxColour FromColorRef(std::uint32_t color) {
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class WxWindowTree : public CellEditRegistry::WindowTree {
public:
    using Window = CellEditRegistry::Window;
    Window Parent(Window window) const override { return static_cast<const wxWindow*>(window)->GetParent(); }
    // Destroyed editors leave the registry through wxEVT_DESTROY.
    bool Exists(Window) const override { return true; }
    bool ReportsDropDown(Window editor) const override {
        return OpenPopup(static_cast<const wxWindow*>(editor), 0);
    }

private:
    static bool OpenPopup(const wxWindow* window, int depth) {
        if (const auto* combo = dynamic_cast<const wxComboCtrl*>(window); combo && combo->IsPopupShown())
            return true;
        if (depth > 4) return false;
        for (const wxWindow* child : window->GetChildren())
            if (OpenPopup(child, depth + 1)) return true;
        return false;
    }
};

CellEditRegistry& Registry() {
    static CellEditRegistry registry;
    return registry;
}

} // namespace

// The program-wide watcher of the events that end an open cell edit; installed while a list exists.
class ListExEventFilter : public wxEventFilter {
public:
    static void AddList() {
        if (s_lists++ == 0) wxEvtHandler::AddFilter(&Instance());
    }
    static void RemoveList() {
        if (--s_lists == 0) wxEvtHandler::RemoveFilter(&Instance());
    }

    int FilterEvent(wxEvent& event) override {
        CellEditRegistry& registry = Registry();
        if (registry.Empty()) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window) return Event_Skip;
        const wxEventType type = event.GetEventType();
        const WxWindowTree tree;
        if (type == wxEVT_KILL_FOCUS) {
            registry.OnKillFocus(window, static_cast<wxFocusEvent&>(event).GetWindow(), tree);
        } else if (type == wxEVT_COMBOBOX_DROPDOWN || type == wxEVT_COMBOBOX_CLOSEUP) {
            registry.OnDropDown(window, type == wxEVT_COMBOBOX_DROPDOWN, tree);
        } else if (type == wxEVT_CHAR_HOOK) {
            return OnKey(static_cast<wxKeyEvent&>(event), window, tree);
        } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
                   type == wxEVT_MOUSEWHEEL || type == wxEVT_MENU_OPEN ||
                   (type >= wxEVT_SCROLLWIN_TOP && type <= wxEVT_SCROLLWIN_THUMBRELEASE)) {
            registry.OnOutsideInput(window, tree);
        } else if (type == wxEVT_DESTROY) {
            registry.OnDestroy(window);
        }
        return Event_Skip;
    }

private:
    static ListExEventFilter& Instance() {
        static ListExEventFilter filter;
        return filter;
    }

    int OnKey(wxKeyEvent& key, wxWindow* window, const WxWindowTree& tree) {
        CellEditRegistry& registry = Registry();
        switch (key.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_ESCAPE:
            // the key ends the edit and goes no further (a dialog would close on it)
            return registry.OnKey(window, key.GetKeyCode() != WXK_ESCAPE, tree) ? Event_Processed
                                                                                : Event_Skip;
        case WXK_TAB: {
            if (key.ControlDown()) return Event_Skip;
            const auto editor = registry.EditorOf(window, tree);
            auto* list = dynamic_cast<CListCtrlEx*>(registry.OwnerOf(editor));
            if (!list) return Event_Skip;
            const bool backward = key.ShiftDown();
            wxWeakRef<CListCtrlEx> weak(list);
            list->CallAfter([weak, backward] {
                if (weak) weak->TabFromEditor(backward);
            });
            return Event_Processed;
        }
        default:
            return Event_Skip;
        }
    }

    static inline int s_lists = 0;
};

CListCtrlEx::CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CZyListCtrl(parent, id, pos, size) {
    ListExEventFilter::AddList();
    SetDefaultRenderer(new ColoredCellRenderer([this](int row, int col) {
        const ListExEditModel::CellColors colors = m_model.ColorsOf(row, col);
        ColoredCellRenderer::Colors own;
        if (colors.background != ListExEditModel::kNoColor) own.background = FromColorRef(colors.background);
        if (colors.text != ListExEditModel::kNoColor) own.text = FromColorRef(colors.text);
        return own;
    }));
    Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
        // after the click has given the cells the focus, or the editor would lose it at once
        CallAfter([this, row = e.GetRow(), col = e.GetCol()] { BeginCellEdit(row, col); });
    });
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& e) {
        if (e.GetCol() >= 0)
            SortByColumn(e.GetCol(), true);
        else
            e.Skip();
    });
    Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& e) {
        if (!m_model.TabKey(e.ShiftDown())) e.Skip(); // the grid moves the focus on
    });
    Bind(wxEVT_KEY_DOWN, &CListCtrlEx::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CListCtrlEx::OnChar, this);
}

bool CListCtrlEx::EditsCells() const {
    for (int row = 0; row < GetNumberRows(); ++row)
        for (int column = 0; column < GetNumberCols(); ++column)
            if (m_model.CellEditable(row, column)) return true;
    return false;
}

int CListCtrlEx::BeginEditAtCursor() {
    const int row = std::max(0, GetGridCursorRow());
    const int cursor = GetGridCursorCol();
    if (m_model.CellEditable(row, cursor)) return BeginCellEdit(row, cursor);
    for (int column = 0; column < GetNumberCols(); ++column)
        if (m_model.CellEditable(row, column)) return BeginCellEdit(row, column);
    return 0;
}

void CListCtrlEx::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool opens = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_F2;
    if (!opens || event.GetModifiers() != wxMOD_NONE || m_model.EditOpen() || BeginEditAtCursor() != 1)
        event.Skip();
}

void CListCtrlEx::OnChar(wxKeyEvent& event) {
    const wxChar typed = event.GetUnicodeKey();
    if (typed < 32 || typed == 127 || event.ControlDown() || event.AltDown() || m_model.EditOpen() ||
        BeginEditAtCursor() != 1) {
        event.Skip();
        return;
    }
    // the character starts the value over, as typing into a focused edit does; one the editor
    // refuses leaves its text selected
    wxWindow* editor = m_model.OpenEditor();
    if (auto* box = dynamic_cast<ZyEditBox*>(editor)) {
        if (box->SetValue(wxString(typed))) box->TextCtrl()->SetInsertionPointEnd();
    } else if (auto* entry = dynamic_cast<wxTextEntry*>(editor)) {
        entry->ChangeValue(wxString(typed));
        entry->SetInsertionPointEnd();
    }
}

CListCtrlEx::~CListCtrlEx() {
    Registry().DetachOwner(this);
    ListExEventFilter::RemoveList();
}

void CListCtrlEx::SetRowColors(int row, std::uint32_t background, std::uint32_t text) {
    m_model.SetRowColors(row, background, text);
    RedrawRow(row);
}

void CListCtrlEx::RowsChanged(int row, int count) {
    if (row < 0)
        m_model.AllRowsRemoved();
    else if (count > 0)
        m_model.RowsInserted(row, count);
    else if (count < 0)
        m_model.RowsRemoved(row, -count);
}

void CListCtrlEx::ReorderRows(const std::vector<int>& order) {
    const int columns = GetNumberCols();
    std::vector<std::vector<wxString>> texts(order.size(), std::vector<wxString>(columns));
    for (size_t r = 0; r < order.size(); ++r)
        for (int c = 0; c < columns; ++c)
            texts[r][c] = GetCellValue(order[r], c);
    wxGrid::ClearSelection();
    for (size_t r = 0; r < order.size(); ++r)
        for (int c = 0; c < columns; ++c)
            SetCellValue(static_cast<int>(r), c, texts[r][c]);
    ForceRefresh();
}

wxRect CListCtrlEx::CellRectInList(int row, int col) const {
    // no frozen parts here: every cell is in the main cell window
    wxRect rect = CellToRect(row, col);
    rect.SetPosition(CalcGridWindowScrolledPosition(rect.GetPosition(), m_gridWin) +
                     GetGridWindow()->GetPosition());
    return rect;
}

wxRect CListCtrlEx::PrepareCell(int row, int column) {
    m_preparedRow = row;
    m_preparedColumn = column;
    MakeCellVisible(row, column);
    wxRect rect = CellRectInList(row, column);
    const int limit = GetClientSize().x - 4;
    if (rect.GetRight() + 1 > limit) rect.SetWidth(std::max(1, limit - rect.x));
    return rect;
}

void CListCtrlEx::ShowEditor(wxWindow* editor, const wxRect& rect) {
    if (editor->GetParent() != this) editor->Reparent(this);
    // the cell's value under the pointer would stay as a tip over the open editor
    if (auto* box = dynamic_cast<ZyEditBox*>(editor)) box->SetCutTipShown(false);
    editor->SetSize(rect);
    // the cell edited is the current one: after the edit the keyboard goes on from it
    if (m_preparedRow >= 0 && m_preparedRow < GetNumberRows() && m_preparedColumn >= 0 &&
        m_preparedColumn < GetNumberCols())
        SetGridCursor(m_preparedRow, m_preparedColumn);
    editor->Show();
    // A window just reparented would show itself only at the next idle time: the focus given now
    // would land on a widget not realized yet, which the rest of the key that opened the editor
    // then reaches (a toolkit critical). Shown at once.
    editor->GTKShowFromOnIdle();
    editor->Raise();
    editor->SetFocus();
    Registry().Attach(editor, this);
}

void CListCtrlEx::HideEditor(wxWindow* editor) {
    Registry().Detach(editor);
    // A hidden editor that kept the focus leaves the window with none, and its keys (Escape for the
    // dialog) then reach nobody: the focus goes back to the list.
    for (wxWindow* focus = FindFocus(); focus != nullptr; focus = focus->GetParent())
        if (focus == editor) {
            SetFocus();
            break;
        }
    editor->Hide();
    if (auto* box = dynamic_cast<ZyEditBox*>(editor)) box->SetCutTipShown(true);
}

wxString CListCtrlEx::EditorText(wxWindow* editor) const {
    if (auto* box = dynamic_cast<ZyEditBox*>(editor)) return box->GetValue();
    if (auto* entry = dynamic_cast<wxTextEntry*>(editor)) return entry->GetValue();
    return editor->GetLabel();
}

void CListCtrlEx::SetEditorText(wxWindow* editor, const wxString& text) {
    if (auto* box = dynamic_cast<ZyEditBox*>(editor))
        box->SetValue(text);
    else if (auto* entry = dynamic_cast<wxTextEntry*>(editor))
        entry->ChangeValue(text);
    else
        editor->SetLabel(text);
}

void CListCtrlEx::RedrawRow(int row) {
    if (row < 0 || row >= GetNumberRows()) return;
    for (int c = 0; c < GetNumberCols(); ++c)
        RefreshBlock(row, c, row, c);
}

void CListCtrlEx::SetSortArrow(int column, int direction) {
    if (direction == 0) {
        if (column == m_arrowColumn) {
            m_arrowColumn = -1;
            m_arrowDirection = 0;
            UnsetSortingColumn();
        }
        return;
    }
    m_arrowColumn = column;
    m_arrowDirection = direction;
    SetSortingColumn(column, direction > 0);
}

void CListCtrlEx::NotifyCellEdited() {
    wxCommandEvent event(EVT_LISTEX_CELL_EDITED, GetId());
    event.SetEventObject(this);
    event.SetExtraLong(LISTEX_CELL_EDITED);
    HandleWindowEvent(event);
}

void CListCtrlEx::TabFromEditor(bool backward) {
    if (m_model.TabKey(backward)) return;
    // out of the list, as the dialog's Tab goes from the list itself; the focus leaving the editor
    // would end the edit, so end it now
    m_model.EndCellEdit(1);
    if (!GetParent()) return;
    // the next sibling that takes the focus from the keyboard, in the direction of the key
    const wxWindowList& siblings = GetParent()->GetChildren();
    auto node = siblings.Find(this);
    while (node) {
        node = backward ? node->GetPrevious() : node->GetNext();
        if (!node) break;
        wxWindow* sibling = node->GetData();
        if (sibling->IsShown() && sibling->IsEnabled() && sibling->CanAcceptFocusFromKeyboard()) {
            sibling->SetFocusFromKbd();
            return;
        }
    }
    Navigate(backward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

} // namespace zy
