#include "app/data/window/ValueCellEdits.h"

#include "app/controls/UserDecimal.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

namespace zy {

ValueCellEdits::ValueCellEdits(EditFilter filter, std::function<void()> changed)
    : m_filter(std::move(filter)), m_changed(std::move(changed)) {}

std::string ValueCellEdits::Text(double value) {
    return UserDecimal::Format("%.4f", value, UserDecimal::Separator());
}

void ValueCellEdits::Attach(wxTextCtrl* cell) {
    m_texts[cell] = cell->GetValue().ToStdWstring();
    cell->Bind(wxEVT_TEXT, [this, cell](wxCommandEvent&) { OnText(cell); });
    cell->Bind(wxEVT_CHAR_HOOK, [this, cell](wxKeyEvent& event) {
        if (!OnKey(cell, event.GetKeyCode())) event.Skip();
    });
    cell->Bind(wxEVT_KILL_FOCUS, [this, cell](wxFocusEvent& event) {
        event.Skip();
        End(cell);
    });
}

void ValueCellEdits::Show(wxTextCtrl* cell, double value) {
    if (m_editing == cell) m_editing = nullptr;
    cell->ChangeValue(wxString::FromUTF8(Text(value)));
    m_texts[cell] = cell->GetValue().ToStdWstring();
}

void ValueCellEdits::OnText(wxTextCtrl* cell) {
    const std::wstring text = cell->GetValue().ToStdWstring();
    std::wstring& kept = m_texts[cell];
    if (!m_filter.Accepts(text)) {
        // the typed change is refused: the text before it stays, the caret where the change began
        const long at = std::max(0L, cell->GetInsertionPoint() - (long(text.size()) - long(kept.size())));
        cell->ChangeValue(kept);
        cell->SetInsertionPoint(std::min(at, long(kept.size())));
        return;
    }
    // the first change opens the box's edit, over the text it had before
    if (m_editing != cell) {
        m_editing = cell;
        m_editStart = kept;
    }
    kept = text;
    if (m_changed) m_changed();
}

bool ValueCellEdits::OnKey(wxTextCtrl* cell, int keyCode) {
    const bool enter = keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
    if (m_editing != cell || (!enter && keyCode != WXK_ESCAPE)) return false;
    if (enter) {
        End(cell);
    } else {
        // only this box's typing is dropped
        m_editing = nullptr;
        cell->ChangeValue(m_editStart);
        m_texts[cell] = m_editStart;
        if (m_changed) m_changed();
    }
    cell->SelectAll();
    return true;
}

void ValueCellEdits::End(wxTextCtrl* cell) {
    if (m_editing == cell) m_editing = nullptr;
    double value = 0.0;
    if (!UserDecimal::Parse(cell->GetValue().utf8_string(), UserDecimal::Separator(), value)) value = 0.0;
    const wxString shown = wxString::FromUTF8(Text(value));
    if (shown == cell->GetValue()) return;
    cell->ChangeValue(shown);
    m_texts[cell] = shown.ToStdWstring();
    if (m_changed) m_changed();
}

} // namespace zy
