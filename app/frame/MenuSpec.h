#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zy {

// A menu bar as the language library describes it: pop-ups with items, separators and nested pop-ups.
struct MenuSpec {
    enum class Kind { Popup, Item, Separator };
    Kind kind = Kind::Item;
    int command = 0;  // items only
    std::string text; // "&Open...\tCtrl+O"
    std::vector<MenuSpec> children;
};

} // namespace zy
