#pragma once

#include <array>

namespace zy {

// Which button picture the skinned combo box shows and whether it draws the blue focus border.
class ComboLook {
public:
    enum Slot { Normal = 0, Focused = 1, Hover = 2, Disabled = 3 };

    struct Inputs {
        bool disabled = false;
        bool droppedDown = false;
        bool focusOnEdit = false; // the edit part has the focus
        bool boxFocused = false;  // the box itself has the focus
        bool hover = false;
        bool dropDownList = false;
        std::array<bool, 4> loaded{true, true, true, true};
    };

    struct Look {
        int slot = Normal;
        bool focusBorder = false;
        bool operator==(const Look&) const = default;
    };

    static Look Choose(const Inputs& in);
};

} // namespace zy
