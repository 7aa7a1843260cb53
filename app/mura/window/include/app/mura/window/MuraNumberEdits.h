#pragma once

#include "app/mura/MuraDetailLimits.h"

#include <wx/window.h>

#include <vector>

namespace zy {

class UserMessages;
class ZyEditBox;
struct MuraSettingsRecord;

// The number edits of the mura dialogs: each bound to a setting with its range and decimals.
class MuraNumberEdits {
public:
    void Add(ZyEditBox* edit, const MuraDetailField& field);
    void Show(const MuraSettingsRecord& record) const;
    // Takes every value over in order; the first that is no number or out of range shows the range
    // message, gets the focus and stops the take-over (false). Values are read into `record` only
    // when all pass.
    bool Take(MuraSettingsRecord& record, UserMessages& messages) const;

    static ZyEditBox* MakeEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               int decimals);

private:
    struct Entry {
        ZyEditBox* edit;
        MuraDetailField field;
    };
    std::vector<Entry> m_entries;
};

} // namespace zy
