#include "app/frame/window/DataPropertyWnd.h"

#include "app/controls/ContextMenuPoint.h"
#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/CutTextTips.h"
#include "app/controls/TextResolution.h"
#include "app/core/CurrentData.h"
#include "app/core/DataFile.h"
#include "app/core/MenuItemIds.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>

#include <algorithm>

namespace zy {

namespace {

// The chosen row while the grid does not have the keyboard.
const wxColour kUnfocusedSelection(0xDD, 0xDD, 0xDD);

wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str(), text.size());
}

} // namespace

DataPropertyWnd::DataPropertyWnd(wxWindow* parent, int paneId, PropertyTextSources sources,
                                 std::string menuText)
    : DataWndBase(parent, DataProperty, paneId), m_sources(std::move(sources)),
      m_menuText(std::move(menuText)) {
    m_grid = new wxPropertyGrid(this, 1, wxDefaultPosition, GetClientSize(),
                                wxPG_DEFAULT_STYLE | wxPG_HIDE_MARGIN | wxPG_STATIC_SPLITTER |
                                    wxPG_SPLITTER_AUTO_CENTER);
    m_grid->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // a name or value the pane cuts shows whole under the mouse
    CutTextTips::Attach(*m_grid);
    ShowEmptyProperties();
    Bind(wxEVT_SIZE, &DataPropertyWnd::OnResize, this);
    m_grid->Bind(wxEVT_CONTEXT_MENU, &DataPropertyWnd::OnContextMenu, this);
    Bind(wxEVT_CONTEXT_MENU, &DataPropertyWnd::OnContextMenu, this);
    Bind(wxEVT_CHAR_HOOK, &DataPropertyWnd::OnCharHook, this);
    // A click gives the grid the keys (Ctrl+C): its rows are read-only and open no editor that
    // would take the focus.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN})
        m_grid->Bind(type, [this](wxMouseEvent& event) {
            m_grid->SetFocus();
            event.Skip();
        });
    // The keyboard arrives on a row: the first value when none is chosen, so the arrows move from it.
    m_grid->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        // the chosen row in the selection colour while the grid has the keyboard, grey without
        m_grid->SetSelectionBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
        m_grid->SetSelectionTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        if (m_grid->GetSelection() == nullptr)
            if (auto first = m_grid->GetIterator(wxPG_ITERATE_PROPERTIES); !first.AtEnd())
                m_grid->SelectProperty(*first, false);
        event.Skip();
    });
    m_grid->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_grid->SetSelectionBackgroundColour(kUnfocusedSelection);
        m_grid->SetSelectionTextColour(*wxBLACK);
        event.Skip();
    });
    m_grid->SetSelectionBackgroundColour(kUnfocusedSelection);
    m_grid->SetSelectionTextColour(*wxBLACK);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyToClipboard(); }, MenuItemId(kCopyCommand));
}

void DataPropertyWnd::ShowProperties(CurrentData* data) {
    const DataRecord* record = data != nullptr ? data->dataFile : nullptr;
    m_grid->Clear();
    m_rows.clear();
    if (record == nullptr) {
        ShowEmptyProperties();
        return;
    }
    Fill(BuildDataProperties(record, m_sources));
}

void DataPropertyWnd::ShowEmptyProperties() {
    Fill(BuildEmptyProperties(m_sources));
}

void DataPropertyWnd::ClearCurrentData() {
    m_grid->Clear();
    m_rows.clear();
    ShowEmptyProperties();
}

void DataPropertyWnd::Fill(const PropertyGrid& rows) {
    m_grid->Freeze();
    for (const PropertyGroup& group : rows) {
        auto* category = m_grid->Append(
            new wxPropertyCategory(FromUtf8(group.name), wxString::Format("g%d", group.nameId)));
        for (const PropertyRow& row : group.rows) {
            const wxString name = wxString::Format("r%d_%d", group.nameId, row.nameId);
            auto* property = m_grid->AppendIn(
                category, new CustomPropertyGridProperty(FromUtf8(row.name), name, FromUtf8(row.value)));
            m_grid->SetPropertyReadOnly(property, true);
            if (!row.enabled) m_grid->EnableProperty(property, false);
        }
        m_rows.push_back(group);
    }
    FitSplitter();
    m_grid->Thaw();
    m_grid->Refresh();
}

bool DataPropertyWnd::CopyToClipboard() {
    if (!HasPropertyText()) return false;
    wxClipboardLocker locker;
    if (!locker) return false;
    return wxTheClipboard->SetData(new wxTextDataObject(FromUtf8(CopyText())));
}

void DataPropertyWnd::OnContextMenu(wxContextMenuEvent& event) {
    wxMenu menu;
    // The command id lies above the toolkit's item range.
    menu.Append(MenuItemId(kCopyCommand), FromUtf8(m_menuText));
    menu.Enable(MenuItemId(kCopyCommand), HasPropertyText());
    // from the keyboard, at the current row
    wxRect row;
    if (wxPGProperty* current = m_grid->GetSelection(); current != nullptr && m_grid->HasFocus()) {
        row = m_grid->GetPropertyRect(current, current);
        row.SetPosition(m_grid->ClientToScreen(m_grid->CalcScrolledPosition(row.GetPosition())));
    }
    PopupMenu(&menu, ContextMenuPoint(*this, event, row));
}

void DataPropertyWnd::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == 'C' && event.GetModifiers() == wxMOD_CONTROL) {
        // Consumed whether or not there is something to copy.
        CopyToClipboard();
        return;
    }
    event.Skip();
}

void DataPropertyWnd::FitSplitter() {
    // Values in full first: they are what the pane is read for. The names take the rest, whole when
    // there is room and down to a strip of their own when not (a cut name shows whole in its tool tip);
    // a pane too narrow even for that keeps a strip of each value. Again at every size: the pane is laid
    // out after it is filled.
    m_grid->SetSplitterLeft(true);
    const int dpi = TextDpi(this);
    // the grid's own width: a vertical scroll bar takes its share of the pane
    const int client = m_grid->GetClientSize().x;
    int widestValue = 0;
    for (auto it = m_grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        widestValue = std::max(widestValue, m_grid->GetTextExtent((*it)->GetValueAsString()).x);
    // the value's indent, the splitter line and a little air
    const int valueNeed = widestValue + ValueMargin * dpi / 96;
    int splitter = m_grid->GetSplitterPosition();
    if (splitter > client - valueNeed) splitter = std::max(client - valueNeed, MinNameWidth * dpi / 96);
    splitter = std::min(splitter, client - MinValueWidth * dpi / 96);
    if (splitter > 0 && splitter != m_grid->GetSplitterPosition()) m_grid->SetSplitterPosition(splitter);
}

void DataPropertyWnd::OnResize(wxSizeEvent& event) {
    m_grid->SetSize(GetClientSize());
    FitSplitter();
    event.Skip();
}

} // namespace zy
