#pragma once

#include "app/controls/EditFilter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class wxString;
class wxTextCtrl;

namespace zy {

// Value boxes edited as the cells of a table: the whole text is checked as it is typed (a change the
// filter refuses is undone), the first change opens the box's edit, Return or leaving the box ends it
// with the value shown as "%.4f" (text that is no number as 0), Escape puts back the text from before
// the edit. Return and Escape end only an open edit and stay in the box; the dialog sees them while
// no edit is open.
class ValueCellEdits {
public:
    // changed: after every change of a box's text (the owner's OK rule).
    ValueCellEdits(EditFilter filter, std::function<void()> changed);
    ~ValueCellEdits();
    ValueCellEdits(const ValueCellEdits&) = delete;
    ValueCellEdits& operator=(const ValueCellEdits&) = delete;

    void Attach(wxTextCtrl* cell);
    // A box that takes only what the filter takes as it is typed, its text kept as typed.
    void Filter(wxTextCtrl* box);
    // A cell whose value the owner refused: focused with its text selected and its edit open again,
    // so that Escape puts back the text it had before that value was typed (and only that).
    void Refused(wxTextCtrl* cell);
    // Shows a value without opening an edit.
    void Show(wxTextCtrl* cell, double value);
    static std::string Text(double value);

private:
    void OnText(wxTextCtrl* cell);
    void End(wxTextCtrl* cell);
    // true when the filter refused the box's new text and the text before it was put back
    bool Refuse(wxTextCtrl* box);
    // true when the key was taken
    bool OnKey(wxTextCtrl* cell, int keyCode);

    EditFilter m_filter;
    std::function<void()> m_changed;
    std::map<wxTextCtrl*, std::wstring> m_texts;      // the last text each box took
    wxTextCtrl* m_editing = nullptr;                  // the box whose edit is open
    std::wstring m_editStart;                         // its text when the edit opened
    std::map<wxTextCtrl*, std::wstring> m_editStarts; // each box's text before its last ended edit
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // false once this object is gone
};

} // namespace zy
