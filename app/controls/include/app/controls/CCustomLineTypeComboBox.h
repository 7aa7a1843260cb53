#pragma once

#include "app/controls/CZyCMBox.h"

namespace zy {

// The line-type choice of the colour-shift page: every list item is drawn as its line type's sample
// (the item index is the line type).
class CCustomLineTypeComboBox : public CZyCMBox {
public:
    static constexpr int kLineTypes = 7;

    CCustomLineTypeComboBox() = default;
    // A drop-down list of the seven line types with the sample look (item style 1).
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
};

} // namespace zy
