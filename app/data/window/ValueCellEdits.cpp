#include "app/data/window/ValueCellEdits.h"

#include "app/controls/FocusCommit.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/UserDecimal.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

namespace zy {

ValueCellEdits::ValueCellEdits(EditFilter filter, std::function<void()> changed)
    : m_filter(std::move(filter)), m_changed(std::move(changed)) {}

ValueCellEdits::~ValueCellEdits() {
    *m_alive = false;
}

std::string ValueCellEdits::Text(double value) {
    return UserDecimal::Format("%.4f", value, UserDecimal::Separator());
}

void ValueCellEdits::Attach(wxTextCtrl* cell) {
    m_texts[cell] = cell->GetValue().ToStdWstring();
    cell->Bind(wxEVT_TEXT, [this, alive = m_alive, cell](wxCommandEvent&) {
        if (*alive) OnText(cell);
    });
    cell->Bind(wxEVT_CHAR_HOOK, [this, alive = m_alive, cell](wxKeyEvent& event) {
        if (!*alive || !OnKey(cell, event.GetKeyCode())) event.Skip();
    });
    // The cells outlive this object while their dialog is destroyed, and the cell that has the keys
    // loses them then: its edit is not ended into an owner that is gone.
    FocusCommit::Attach(cell, [this, alive = m_alive, cell](FocusCommit::Cause) {
        if (*alive) End(cell);
    });
    // A cell's editor opens with its whole text selected: a click that brings the keyboard into the
    // box selects it all instead of placing the caret, so typed digits replace the value rather than
    // going in front of it. A click in the box that already has the keys places the caret.
    cell->Bind(wxEVT_LEFT_DOWN, [cell](wxMouseEvent& event) {
        if (wxWindow::FindFocus() == cell || !cell->IsEnabled()) {
            event.Skip();
            return;
        }
        cell->SetFocus();
        cell->SelectAll();
    });
    // and the box the keys came from shows no highlight of its own
    cell->Bind(wxEVT_SET_FOCUS, [this, alive = m_alive, cell](wxFocusEvent& event) {
        event.Skip();
        if (!*alive) return;
        for (const auto& [box, text] : m_texts)
            if (box != cell && box == event.GetWindow()) box->SetInsertionPoint(box->GetInsertionPoint());
    });
}

void ValueCellEdits::Filter(wxTextCtrl* box) {
    m_texts[box] = box->GetValue().ToStdWstring();
    box->Bind(wxEVT_TEXT, [this, alive = m_alive, box](wxCommandEvent& event) {
        if (!*alive) {
            event.Skip();
            return;
        }
        if (!Refuse(box)) {
            m_texts[box] = box->GetValue().ToStdWstring();
            event.Skip();
        }
    });
}

void ValueCellEdits::Refused(wxTextCtrl* cell) {
    FocusRefusedInput(cell);
    // Escape drops the refused value only: the text from before the edit that typed it comes back
    if (m_editing == cell) return; // still open: its own start stands
    m_editing = cell;
    const auto before = m_editStarts.find(cell);
    m_editStart = before != m_editStarts.end() ? before->second : cell->GetValue().ToStdWstring();
}

void ValueCellEdits::Show(wxTextCtrl* cell, double value) {
    if (m_editing == cell) m_editing = nullptr;
    cell->ChangeValue(wxString::FromUTF8(Text(value)));
    m_texts[cell] = cell->GetValue().ToStdWstring();
    m_editStarts.erase(cell);
}

bool ValueCellEdits::Refuse(wxTextCtrl* box) {
    const std::wstring text = box->GetValue().ToStdWstring();
    if (m_filter.Accepts(text)) return false;
    // the typed change is refused: the text before it stays, the caret where the change began
    const std::wstring& kept = m_texts[box];
    const long at = std::max(0L, box->GetInsertionPoint() - (long(text.size()) - long(kept.size())));
    box->ChangeValue(kept);
    box->SetInsertionPoint(std::min(at, long(kept.size())));
    return true;
}

void ValueCellEdits::OnText(wxTextCtrl* cell) {
    if (Refuse(cell)) return;
    const std::wstring text = cell->GetValue().ToStdWstring();
    std::wstring& kept = m_texts[cell];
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
    if (m_editing == cell) {
        m_editing = nullptr;
        m_editStarts[cell] = m_editStart;
    }
    double value = 0.0;
    if (!UserDecimal::Parse(cell->GetValue().utf8_string(), UserDecimal::Separator(), value)) value = 0.0;
    const wxString shown = wxString::FromUTF8(Text(value));
    if (shown == cell->GetValue()) return;
    cell->ChangeValue(shown);
    m_texts[cell] = shown.ToStdWstring();
    if (m_changed) m_changed();
}

} // namespace zy
