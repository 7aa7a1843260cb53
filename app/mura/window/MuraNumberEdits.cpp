/*
 * Ties number edits to fields of a settings record, so a dialog can fill and read them in one
 * call. Edits are added first; showing and taking then walk them in that order.
 */
#include "app/mura/window/MuraNumberEdits.h"

#include "app/controls/RefusedInput.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/UserMessages.h"

#include <cmath>

namespace zy {

void MuraNumberEdits::Add(ZyEditBox* edit, const MuraDetailField& field) {
    m_entries.push_back({edit, field});
}

void MuraNumberEdits::Show(const MuraSettingsRecord& record) const {
    for (const Entry& e : m_entries)
        e.edit->SetValue(wxString::FromUTF8(MuraEditText(record.*e.field.field)));
}

// All or nothing: values collect in a copy, and the first refused edit is reported, gets the focus
// and ends the loop with the record unchanged.
bool MuraNumberEdits::Take(MuraSettingsRecord& record, UserMessages& messages) const {
    MuraSettingsRecord taken = record;
    for (const Entry& e : m_entries) {
        double value = 0;
        const bool number = e.edit->GetNumber(value);
        // Both limits are themselves accepted. NaN needs the finite test because its comparisons
        // with the limits are both false.
        if (!number || !std::isfinite(value) || value < e.field.minimum || value > e.field.maximum) {
            const MuraRangeMessage message = MuraRangeMessageOf(
                e.field, [&messages](int id) { return messages.Text(id).value_or(std::string()); });
            messages.Show(message.stringId, message.text, MessageIcon::Warning);
            FocusRefusedInput(e.edit);
            return false;
        }
        taken.*e.field.field = value;
    }
    record = taken;
    return true;
}

ZyEditBox* MuraNumberEdits::MakeEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     int decimals) {
    auto* edit = new ZyEditBox(parent, id, pos, size);
    edit->SetMode(1);
    // A minus sign can be typed whatever the field's range; Take decides whether the value is
    // allowed.
    edit->SetSignAllowed(true);
    edit->SetDecimalAllowed(true);
    edit->SetDecimals(decimals);
    edit->BuildFilter();
    return edit;
}

} // namespace zy
