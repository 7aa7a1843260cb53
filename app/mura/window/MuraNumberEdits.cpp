#include "app/mura/window/MuraNumberEdits.h"

#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/MuraSettingsRecord.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <cstdio>

namespace zy {

void MuraNumberEdits::Add(ZyEditBox* edit, const MuraDetailField& field) {
    m_entries.push_back({edit, field});
}

void MuraNumberEdits::Show(const MuraSettingsRecord& record) const {
    for (const Entry& e : m_entries)
        e.edit->SetValue(wxString::FromUTF8(MuraEditText(record.*e.field.field)));
}

bool MuraNumberEdits::Take(MuraSettingsRecord& record, const TextSource* texts) const {
    MuraSettingsRecord taken = record;
    for (const Entry& e : m_entries) {
        double value = 0;
        const bool number = e.edit->GetNumber(value);
        if (!number || !std::isfinite(value) || value < e.field.minimum || value > e.field.maximum) {
            std::string format =
                texts ? texts->String(res::IDS_ENTER_NUMBER_RANGE).value_or("%g - %g") : "%g - %g";
            char text[256];
            std::snprintf(text, sizeof text, format.c_str(), e.field.minimum, e.field.maximum);
            platform::ShowMessageBox(text);
            e.edit->SetFocus();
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
    edit->SetSignAllowed(true);
    edit->SetDecimalAllowed(true);
    edit->SetDecimals(decimals);
    edit->BuildFilter();
    return edit;
}

} // namespace zy
