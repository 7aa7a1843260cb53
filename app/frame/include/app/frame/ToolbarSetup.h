#pragma once

#include <functional>
#include <string>
#include <vector>

class wxConfigBase;

namespace zy {

class ToolbarCommandList;

// What the user chose for the main window's toolbars: the standard toolbar (its buttons fixed, the
// command pane's eight commands) shown or hidden, text labels per toolbar, and up to ten toolbars of
// their own with the menu commands they put on them. Toolbar 0 is the standard one, 1.. the user's.
class ToolbarSetup {
public:
    static constexpr int kMaxUserToolbars = 10;
    static constexpr std::size_t kMaxNameLength = 64;

    enum class NameCheck { Ok, Empty, Taken, TooLong, TooMany };

    // The standard toolbar's buttons, in their order.
    static const std::vector<int>& StandardCommands();

    int ToolbarCount() const { return 1 + static_cast<int>(m_user.size()); }
    bool IsUserToolbar(int toolbar) const { return toolbar >= 1 && toolbar < ToolbarCount(); }
    // The user's name; empty for the standard toolbar, which the window names in its language.
    std::string Name(int toolbar) const;
    bool IsShown(int toolbar) const;
    void SetShown(int toolbar, bool shown);
    bool TextLabels(int toolbar) const;
    void SetTextLabels(int toolbar, bool on);
    const std::vector<int>& Commands(int toolbar) const;

    // A new toolbar of the user's, shown and empty, at the end; its index is ToolbarCount() - 1.
    NameCheck AddUserToolbar(const std::string& name);
    NameCheck RenameUserToolbar(int toolbar, const std::string& name);
    bool DeleteUserToolbar(int toolbar);
    // Only listed commands, once each, on the user's own toolbars.
    bool AddCommand(int toolbar, int command, const ToolbarCommandList& commands);
    bool RemoveCommand(int toolbar, int position);
    // Moves a button one place towards the start (delta -1) or the end (+1).
    bool MoveCommand(int toolbar, int position, int delta);

    // The check a new name or a rename (toolbar: the one renamed, else 0) would get.
    NameCheck CheckName(const std::string& name, int renamed = 0) const;
    // The first of format(1), format(2), ... that no toolbar has.
    std::string SuggestName(const std::function<std::string(int)>& format) const;

    // Reads the choices under "/Toolbars". A value that is missing or damaged keeps its default; a
    // toolbar slot without a usable name is left out; commands the menus do not list are dropped.
    void Load(wxConfigBase& config, const ToolbarCommandList& commands);
    // Writes the whole "/Toolbars" group anew.
    void Save(wxConfigBase& config) const;

    bool operator==(const ToolbarSetup&) const = default;

private:
    struct Toolbar {
        std::string name;
        bool shown = true;
        bool textLabels = false;
        std::vector<int> commands;
        bool operator==(const Toolbar&) const = default;
    };
    const Toolbar* At(int toolbar) const;
    Toolbar* At(int toolbar);

    Toolbar m_standard{{}, false, false, StandardCommands()};
    std::vector<Toolbar> m_user;
};

} // namespace zy
