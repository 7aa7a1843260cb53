#pragma once

#include "app/controls/ZyEditBox.h"

namespace zy {

class CListCtrlEdit;

// The cell editor of the sub-item edit list: a free-text edit box of at most three characters that
// hands Enter and Escape to its list instead of the dialog, and tells the list when it loses the
// focus.
class CEditInplace : public ZyEditBox {
public:
    static constexpr int kId = 568;
    static constexpr int kMaxLength = 3;

    CEditInplace(CListCtrlEdit* list, const wxRect& rect, const wxString& text);
};

} // namespace zy
