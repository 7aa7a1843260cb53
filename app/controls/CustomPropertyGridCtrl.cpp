#include "app/controls/CustomPropertyGridCtrl.h"

#include "app/controls/CutTextTips.h"

#include <wx/combo.h>
#include <wx/propgrid/editors.h>
#include <wx/textentry.h>

#include <cmath>

namespace zy {

CustomPropertyGridCtrl::CustomPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxPropertyGrid(parent, id, pos, size, style & ~wxPG_SPLITTER_AUTO_CENTER) {
    Bind(wxEVT_SIZE, &CustomPropertyGridCtrl::OnSize, this);
    // a double-click neither edits a value nor folds a group
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    CutTextTips::Attach(*this);
    Bind(wxEVT_SET_FOCUS, &CustomPropertyGridCtrl::OnSetFocus, this);
    Bind(wxEVT_CHAR_HOOK, &CustomPropertyGridCtrl::OnCharHook, this);
    // a click on the closed cell of the chosen row opens it again, its value selected as by F2
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        wxPGProperty* row = GetSelection();
        if (row != nullptr && GetEditorControl() == nullptr && Edits(row) &&
            HitTest(CalcUnscrolledPosition(event.GetPosition())).GetProperty() == row &&
            event.GetPosition().x >= GetSplitterPosition()) {
            OpenEditor(row);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, &CustomPropertyGridCtrl::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CustomPropertyGridCtrl::OnChar, this);
    AdjustLayout();
}

CustomPropertyGridCtrl::~CustomPropertyGridCtrl() {
    // The toolkit's grid would commit the editor's text as it goes and report it to an owner that is
    // already gone; an edit the owner did not take (OK commits it first) is dropped.
    EditorsValueWasNotModified();
}

bool CustomPropertyGridCtrl::TryBefore(wxEvent& event) {
    if (dynamic_cast<wxPropertyGridEvent*>(&event) != nullptr)
        for (const wxWindow* w = this; w != nullptr; w = w->GetParent())
            if (w->IsBeingDeleted()) return true; // swallowed: the handlers' window is going
    return wxPropertyGrid::TryBefore(event);
}

bool CustomPropertyGridCtrl::Edits(const wxPGProperty* row) const {
    return !m_displayOnly && row != nullptr && !row->IsCategory() && row->IsEnabled() &&
           !row->HasFlag(wxPG_PROP_READONLY);
}

bool CustomPropertyGridCtrl::EditorHasFocus() const {
    const wxWindow* editor = GetEditorControl();
    wxWindow* focus = FindFocus();
    return editor != nullptr && focus != nullptr && (focus == editor || editor->IsDescendant(focus));
}

bool CustomPropertyGridCtrl::CancelEdit() {
    wxPGProperty* row = GetSelection();
    if (row == nullptr || !EditorHasFocus()) return false;
    if (auto* combo = dynamic_cast<wxComboCtrl*>(GetEditorControl()); combo && combo->IsPopupShown())
        combo->Dismiss();
    EditorsValueWasNotModified();
    row->GetEditorClass()->SetControlStringValue(row, GetEditorControl(), row->GetDisplayedString());
    // the cell closes: its value shows as a value again and the grid takes the keys
    FreeEditors();
    Refresh();
    return true;
}

wxTextEntry* CustomPropertyGridCtrl::OpenEditor(wxPGProperty* row) {
    // a closed cell of the chosen row gets its editor anew (the grid would only focus the one it has)
    if (row == GetSelection() && GetEditorControl() == nullptr)
        DoSelectProperty(row, wxPG_SEL_FORCE | wxPG_SEL_FOCUS);
    else
        SelectProperty(row, true);
    wxWindow* editor = GetEditorControl();
    if (editor == nullptr) return nullptr;
    auto* combo = dynamic_cast<wxComboCtrl*>(editor);
    wxTextEntry* text =
        combo != nullptr ? static_cast<wxTextEntry*>(combo) : dynamic_cast<wxTextEntry*>(editor);
    if (combo != nullptr && combo->GetTextCtrl() != nullptr)
        combo->GetTextCtrl()->SetFocus();
    else if (!EditorHasFocus())
        editor->SetFocus();
    if (text != nullptr) text->SelectAll();
    return text;
}

bool CustomPropertyGridCtrl::CloseEditor() {
    if (!EditorHasFocus()) return false;
    // a value the owner refuses comes back into the editor, which then takes the keys again
    if (!CommitChangesFromEditor()) return false;
    // the cell closes: its value shows as a value again and the grid takes the keys
    FreeEditors();
    Refresh();
    return true;
}

void CustomPropertyGridCtrl::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE;
    // an open drop-down list takes its Return itself (the choice)
    auto* combo = dynamic_cast<wxComboCtrl*>(GetEditorControl());
    if (!enter || (combo != nullptr && combo->IsPopupShown()) || !CloseEditor()) event.Skip();
}

void CustomPropertyGridCtrl::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    const bool opens = plain && (key == WXK_F2 || key == WXK_F4);
    const bool dropsDown = key == WXK_F4 || (key == WXK_DOWN && event.GetModifiers() == wxMOD_ALT);
    wxPGProperty* row = GetSelection();
    if ((!opens && !dropsDown) || EditorHasFocus() || !Edits(row)) {
        event.Skip();
        return;
    }
    OpenEditor(row);
    if (auto* combo = dynamic_cast<wxComboCtrl*>(GetEditorControl()); combo && dropsDown) combo->Popup();
}

void CustomPropertyGridCtrl::OnChar(wxKeyEvent& event) {
    const wxChar typed = event.GetUnicodeKey();
    wxPGProperty* row = GetSelection();
    if (typed < 32 || typed == 127 || event.ControlDown() || event.AltDown() || EditorHasFocus() ||
        !Edits(row)) {
        event.Skip();
        return;
    }
    // the character starts the value over, as typing into a focused edit does
    if (wxTextEntry* text = OpenEditor(row)) {
        text->WriteText(wxString(typed));
        EditorsValueWasModified();
    }
}

void CustomPropertyGridCtrl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_displayOnly || GetSelection() != nullptr) return;
    // a grid reached from the keyboard shows where the keys go: its first row the user can change
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
        if ((*it)->IsEnabled()) {
            SelectProperty(*it, false);
            return;
        }
}

int CustomPropertyGridCtrl::NameColumnWidth(int percent, int width) {
    if (width <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(percent) * width / 100.0 + 0.5));
}

void CustomPropertyGridCtrl::SetNameColumnPercent(int percent) {
    m_nameColumnPercent = percent;
    AdjustLayout();
}

void CustomPropertyGridCtrl::SetOwnLayout(bool own) {
    m_ownLayout = own;
    if (own) {
        // the toolkit's rows are the font's height + 2 × spacing + 1
        SetVerticalSpacing(2);
        ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_NEVER);
    } else {
        ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
    }
    AdjustLayout();
}

void CustomPropertyGridCtrl::AdjustLayout() {
    const int width = GetClientSize().x;
    if (width > 0) SetSplitterPosition(NameColumnWidth(m_nameColumnPercent, width));
    if (m_ownLayout) ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_NEVER);
    Refresh();
}

void CustomPropertyGridCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { AdjustLayout(); }); // once the toolkit has laid the new size out
}

} // namespace zy
