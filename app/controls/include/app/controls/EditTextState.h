#pragma once

#include "app/controls/EditFilter.h"

#include <string>

namespace zy {

// The edit box's change rule: after every change the whole text goes through the filter; a refused
// text gives the previous one back with the caret where the edit began. Text set by the program goes
// through the same filter. A new filter applies from the next change on: what the box holds is not
// checked again.
class EditTextState {
public:
    struct Outcome {
        bool accepted;
        std::wstring text; // what the box shows now
        long caret;        // where the caret goes after a refusal
    };

    void SetFilter(const EditFilter& filter) { m_filter = filter; }
    const EditFilter& Filter() const { return m_filter; }

    // The selection start just before the user changes the text (a key, a paste, a drop).
    void BeginEdit(long selectionStart) { m_editStart = selectionStart; }
    Outcome Change(const std::wstring& text);
    // false: refused, the previous text stays.
    bool SetProgramText(const std::wstring& text);

    const std::wstring& Text() const { return m_previous; }
    long EditStart() const { return m_editStart; }

private:
    EditFilter m_filter;
    std::wstring m_previous;
    long m_editStart = 0;
};

} // namespace zy
