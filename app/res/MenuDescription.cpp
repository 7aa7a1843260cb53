/*
 * Turns a flat array of menu entries, each with its nesting level, into a tree, and lists the
 * commands of such a tree. One index runs through all the recursive ReadLevel calls, so each entry
 * is read once and in order. One bad entry rejects the entire menu.
 */
#include "app/res/MenuDescription.h"

#include "app/res/Utf8.h"

namespace zy {

namespace {

// Menus nest a few levels at most; the limit keeps a damaged library from recursing deeply.
constexpr std::int32_t kMaxLevel = 8;
constexpr std::int32_t kMaxEntries = 4096;

// Reads the entries at `level` from entries[i] on, with everything nested below them.
bool ReadLevel(const ZyResMenuEntry* entries, std::int32_t count, std::int32_t& i, std::int32_t level,
               std::vector<MenuNode>& out) {
    if (level > kMaxLevel) return false;
    // A lower level ends this list and leaves i on that entry for the caller one level up.
    while (i < count && entries[i].level >= level) {
        const ZyResMenuEntry& entry = entries[i];
        // Levels may not skip: after a popup at 0, an entry at 2 meets the call for level 1 and is
        // refused.
        if (entry.level != level || entry.text == nullptr || !IsValidUtf8(entry.text)) return false;
        MenuNode node;
        node.text = entry.text;
        // Moved on before the popup case, so the nested call starts at the first child.
        ++i;
        switch (entry.kind) {
        case ZYRES_MENU_POPUP:
            node.kind = MenuNode::Kind::Popup;
            if (node.text.empty() || !ReadLevel(entries, count, i, level + 1, node.children) ||
                node.children.empty())
                return false;
            break;
        case ZYRES_MENU_ITEM:
            node.kind = MenuNode::Kind::Item;
            node.command = entry.command;
            if (node.command <= 0 || node.text.empty()) return false;
            break;
        case ZYRES_MENU_SEPARATOR:
            node.kind = MenuNode::Kind::Separator;
            node.text.clear();
            break;
        default:
            return false;
        }
        // The top level is the menu bar, which takes popups only.
        if (level == 0 && node.kind != MenuNode::Kind::Popup) return false;
        out.push_back(std::move(node));
    }
    return true;
}

} // namespace

std::optional<MenuDescription> BuildMenuDescription(const ZyResMenuEntry* entries, std::int32_t count) {
    if (entries == nullptr || count <= 0 || count > kMaxEntries) return std::nullopt;
    MenuDescription menu;
    std::int32_t i = 0;
    // Reading also stops at a negative level: with levels 0, 1, -1 it ends at i = 2 of 3, so the
    // menu is refused.
    if (!ReadLevel(entries, count, i, 0, menu) || i != count) return std::nullopt;
    return menu;
}

} // namespace zy

namespace zy {

namespace {

// Goes depth first, so commands come out in menu order; a command used twice is listed twice.
void CollectMenuCommands(const std::vector<MenuNode>& nodes, std::vector<std::int32_t>& out) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item) out.push_back(node.command);
        if (node.kind == MenuNode::Kind::Popup) CollectMenuCommands(node.children, out);
    }
}

} // namespace

std::vector<std::int32_t> MenuCommands(const MenuDescription& menu) {
    std::vector<std::int32_t> commands;
    CollectMenuCommands(menu, commands);
    return commands;
}

} // namespace zy
