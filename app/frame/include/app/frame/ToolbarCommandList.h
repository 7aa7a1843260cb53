#pragma once

#include "app/res/MenuDescription.h"

#include <string>
#include <vector>

namespace zy {

struct ToolbarCommand {
    int command = 0;
    std::string text; // the menu item's text without mnemonic, key and trailing dots
};

struct ToolbarCategory {
    std::string name; // the menu's title, cleaned like the items
    std::vector<int> commands;
};

// The commands a toolbar button can carry: the items of the frame's menus, grouped by the menu they
// sit in. A command that appears in several menus (both menu bars have a File menu) is listed once,
// under its first menu; the recent-project entries are left out, since they change with every open.
class ToolbarCommandList {
public:
    ToolbarCommandList() = default;
    // Menus in order of precedence: the first to name a command gives its text and category.
    static ToolbarCommandList FromMenus(const std::vector<MenuDescription>& menus);

    const std::vector<ToolbarCommand>& Commands() const { return m_commands; }
    const std::vector<ToolbarCategory>& Categories() const { return m_categories; }
    bool Contains(int command) const;
    // Empty for a command that is not listed.
    std::string Text(int command) const;

    // "&Open Project...\tCtrl+O" -> "Open Project"; "名前を付けて保存(&A)..." -> "名前を付けて保存".
    static std::string CleanMenuText(const std::string& text);

private:
    std::vector<ToolbarCommand> m_commands;
    std::vector<ToolbarCategory> m_categories;
};

} // namespace zy
