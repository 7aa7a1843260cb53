#pragma once

// For window tests of dialogs with a step row; the test links the controls library.
#include "app/controls/CZyTabFlow.h"
#include "app/controls/TextResolution.h"

#include <wx/dcclient.h>

#include "gui/GuiTest.h"

#include <string>
#include <vector>

namespace guitest {

// What a user would see wrong with a step row, shown and painted: above 96 dpi a name drawn smaller
// than the row's font or within 8 pixels of its icon's ink; at 96 dpi items not as wide as their
// pictures, and with fullSizeNames a name drawn smaller than the font. One line each; empty when
// all is well.
inline std::vector<std::string> StepRowFaults(zy::CZyTabFlow* row, bool fullSizeNames) {
    using zy::TabFlowModel;
    std::vector<std::string> faults;
    const bool large = zy::TextDpi(row) > 96;
    const int width = row->Model().ItemWidth();
    if (!large && width != TabFlowModel::kItemWidth)
        faults.push_back("items " + std::to_string(width) + " wide at 96 dpi");
    wxClientDC dc(row);
    dc.SetFont(row->GetFont());
    const wxImage shot = Grab(row);
    const auto dark = [&shot](int x, int y) { return shot.GetGreen(x, y) < 0x80; };
    for (int i = 0; i < row->GetItemCount(); ++i) {
        const std::string name = "\"" + row->GetItemName(i).utf8_string() + "\"";
        const int text = dc.GetTextExtent(row->GetItemName(i)).x;
        const int box = width - TabFlowModel::kNameLeft - TabFlowModel::kNameRight;
        if ((large || fullSizeNames) && text > box)
            faults.push_back(name + ": " + std::to_string(text) + " pixels in a name box of " +
                             std::to_string(box) + ", drawn smaller");
        if (!large) continue;
        // the icon's ink ends before the name box; the name's starts in it
        const int x0 = i * width;
        int iconRight = -1, nameLeft = -1;
        for (int x = x0 + 40; x < x0 + width - TabFlowModel::kNameRight && nameLeft < 0; ++x)
            for (int y = 10; y < 34; ++y)
                if (dark(x, y)) {
                    if (x < x0 + TabFlowModel::kNameLeft)
                        iconRight = x;
                    else
                        nameLeft = x;
                    break;
                }
        if (iconRight >= 0 && nameLeft >= 0 && nameLeft - iconRight - 1 < 8)
            faults.push_back(name + ": " + std::to_string(nameLeft - iconRight - 1) +
                             " pixels from its icon");
    }
    return faults;
}

} // namespace guitest
