/*
 * Turns the menu descriptions into the list of commands a toolbar may offer, grouped into
 * categories named after the menus' top-level popups. FromMenus flattens each popup, cleans the
 * texts and files each command once, so the first place a command appears decides its text and
 * category. Contains and Text then search that list, and FromMenus itself uses Contains to skip
 * repeats.
 */
#include "app/frame/ToolbarCommandList.h"

#include "app/core/CommandIds.h"

#include <algorithm>

namespace zy {

namespace {

bool IsRecentProjectCommand(int command) {
    return command >= cmd::RecentFile1 && command <= cmd::RecentFile5;
}

// Depth first, so the items of a nested popup take the place of that popup. The pointers refer
// into `items`, which must outlive `out`.
void CollectToolbarMenuItems(const std::vector<MenuNode>& items, std::vector<const MenuNode*>& out) {
    for (const MenuNode& item : items) {
        if (item.kind == MenuNode::Kind::Item)
            out.push_back(&item);
        else if (item.kind == MenuNode::Kind::Popup)
            CollectToolbarMenuItems(item.children, out);
    }
}

} // namespace

// "&Open...\tCtrl+O" loses the key text after the tab, then the mnemonic mark, then the dots, and
// becomes "Open".
std::string ToolbarCommandList::CleanMenuText(const std::string& text) {
    std::string s = text.substr(0, text.find('\t'));
    // A mnemonic in brackets after the text, as the Japanese and Chinese menus write it: "(&N)".
    for (std::size_t open = s.find("(&"); open != std::string::npos; open = s.find("(&", open)) {
        const std::size_t close = s.find(')', open);
        // "(&N)" closes three bytes after its opening; a bracket closing more than four bytes on
        // is ordinary text and stays. Stepping past it keeps the search from finding the same
        // bracket again.
        if (close == std::string::npos || close > open + 4) {
            ++open;
            continue;
        }
        s.erase(open, close - open + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // "&&" stands for one ampersand
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    const std::string ellipsis = "\xE2\x80\xA6";
    // Repeats because one removal can expose another: "Open …" loses the ellipsis, then the blank
    // before it.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        if (!out.empty() && (out.back() == '.' || out.back() == ' ')) {
            out.pop_back();
            trimmed = true;
        } else if (out.size() >= ellipsis.size() && out.ends_with(ellipsis)) {
            out.resize(out.size() - ellipsis.size());
            trimmed = true;
        }
    }
    return out;
}

ToolbarCommandList ToolbarCommandList::FromMenus(const std::vector<MenuDescription>& menus) {
    ToolbarCommandList list;
    for (const MenuDescription& menu : menus) {
        for (const MenuNode& popup : menu) {
            if (popup.kind != MenuNode::Kind::Popup) continue;
            const std::string name = CleanMenuText(popup.text);
            std::vector<const MenuNode*> items;
            CollectToolbarMenuItems(popup.children, items);
            for (const MenuNode* item : items) {
                if (item->command <= 0 || IsRecentProjectCommand(item->command) ||
                    list.Contains(item->command))
                    continue;
                list.m_commands.push_back({item->command, CleanMenuText(item->text)});
                // Popups with the same name share one category, even across menus. It is made only
                // when a command is accepted, so no category is empty.
                auto category = std::find_if(list.m_categories.begin(), list.m_categories.end(),
                                             [&](const ToolbarCategory& c) { return c.name == name; });
                if (category == list.m_categories.end())
                    category = list.m_categories.insert(list.m_categories.end(), ToolbarCategory{name, {}});
                category->commands.push_back(item->command);
            }
        }
    }
    return list;
}

bool ToolbarCommandList::Contains(int command) const {
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [command](const ToolbarCommand& c) { return c.command == command; });
}

std::string ToolbarCommandList::Text(int command) const {
    for (const ToolbarCommand& c : m_commands)
        if (c.command == command) return c.text;
    return {};
}

} // namespace zy
