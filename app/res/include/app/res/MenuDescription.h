#pragma once

#include "extlibs/res/ZyLanguageResource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zy {

// A menu as the language library describes it, as a tree: the menu bar's pop-ups (or a context menu's
// one pop-up) with their items, separators and nested pop-ups. The program turns it into a wx menu.
struct MenuNode {
    enum class Kind { Popup, Item, Separator };
    Kind kind = Kind::Item;
    std::int32_t command = 0; // items only
    std::string text;         // "&Open...\tCtrl+O"; empty for separators
    std::vector<MenuNode> children;

    bool operator==(const MenuNode&) const = default;
};

using MenuDescription = std::vector<MenuNode>;

// Builds the tree from the library's flat entries; none when they do not form one (an entry deeper
// than one level below the one before it, a level-0 entry that is no pop-up, an empty pop-up, an
// unknown kind, an item without command or text).
std::optional<MenuDescription> BuildMenuDescription(const ZyResMenuEntry* entries, std::int32_t count);

// The command of every item, nested pop-ups included, in menu order.
std::vector<std::int32_t> MenuCommands(const MenuDescription& menu);

} // namespace zy
