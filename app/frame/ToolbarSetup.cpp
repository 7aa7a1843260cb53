/*
 * Keeps the standard toolbar and the user's own, and stores them in the configuration. Toolbar
 * index 0 is the standard one, and index n from 1 up is m_user[n - 1]. Getters and setters go
 * through At, which gives null for an unknown index, so they fall back to an empty or false value
 * or do nothing. Only user toolbars can be renamed, deleted or given other buttons. Load rebuilds
 * the toolbars through AddUserToolbar and AddCommand, so stored data meets the same rules as the
 * user's edits.
 */
#include "app/frame/ToolbarSetup.h"

#include "app/core/CommandIds.h"
#include "app/frame/ToolbarCommandList.h"

#include <wx/confbase.h>

#include <algorithm>
#include <charconv>

namespace zy {

namespace {

const wxString kToolbarSettingsGroup = "/Toolbars";

// A name of blanks and tabs alone comes back empty, which CheckName reports as Empty.
std::string TrimmedToolbarName(const std::string& name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// "0" or "1"; anything else keeps the default.
void ReadToolbarFlag(wxConfigBase& config, const wxString& key, bool& value) {
    wxString text;
    if (!config.Read(key, &text)) return;
    if (text == "0") value = false;
    if (text == "1") value = true;
}

// Command ids separated by blanks; false when the value is not such a list.
bool ParseToolbarCommands(const std::string& text, std::vector<int>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // A number must end at a blank or at the end of the text: "12  34" gives 12 and 34, while
        // "12x" or a number too large for int fails the whole list. Ids read before the failure
        // remain in `out`, so the caller has to discard them.
        if (error != std::errc() || (end != text.data() + text.size() && *end != ' ')) return false;
        out.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
    return true;
}

} // namespace

const std::vector<int>& ToolbarSetup::StandardCommands() {
    static const std::vector<int> commands{cmd::FileNew,           cmd::FileOpen,
                                           cmd::FileSave,          cmd::FileSaveAs,
                                           cmd::InstrumentConnect, cmd::InstrumentDisconnect,
                                           cmd::MeasureDialog,     cmd::MeasureRun};
    return commands;
}

const ToolbarSetup::Toolbar* ToolbarSetup::At(int toolbar) const {
    if (toolbar == 0) return &m_standard;
    // The pointer refers into m_user, so adding or deleting a user toolbar can invalidate it. The
    // same holds for the reference Commands returns.
    return IsUserToolbar(toolbar) ? &m_user[static_cast<std::size_t>(toolbar - 1)] : nullptr;
}

ToolbarSetup::Toolbar* ToolbarSetup::At(int toolbar) {
    return const_cast<Toolbar*>(static_cast<const ToolbarSetup*>(this)->At(toolbar));
}

std::string ToolbarSetup::Name(int toolbar) const {
    const Toolbar* t = At(toolbar);
    return t != nullptr ? t->name : std::string();
}

bool ToolbarSetup::IsShown(int toolbar) const {
    const Toolbar* t = At(toolbar);
    return t != nullptr && t->shown;
}

void ToolbarSetup::SetShown(int toolbar, bool shown) {
    if (Toolbar* t = At(toolbar)) t->shown = shown;
}

bool ToolbarSetup::TextLabels(int toolbar) const {
    const Toolbar* t = At(toolbar);
    return t != nullptr && t->textLabels;
}

void ToolbarSetup::SetTextLabels(int toolbar, bool on) {
    if (Toolbar* t = At(toolbar)) t->textLabels = on;
}

const std::vector<int>& ToolbarSetup::Commands(int toolbar) const {
    static const std::vector<int> none;
    const Toolbar* t = At(toolbar);
    return t != nullptr ? t->commands : none;
}

// `renamed` is 0 for a new toolbar, otherwise the index of the one being renamed, which may keep
// its own name and is not held to the limit on the number of toolbars. The length is counted in
// bytes, so a character outside ASCII takes more than one. Names are compared exactly, letter case
// included, and only with those of user toolbars.
ToolbarSetup::NameCheck ToolbarSetup::CheckName(const std::string& name, int renamed) const {
    const std::string trimmed = TrimmedToolbarName(name);
    if (trimmed.empty()) return NameCheck::Empty;
    if (trimmed.size() > kMaxNameLength) return NameCheck::TooLong;
    for (int t = 1; t < ToolbarCount(); ++t)
        if (t != renamed && Name(t) == trimmed) return NameCheck::Taken;
    if (renamed == 0 && static_cast<int>(m_user.size()) >= kMaxUserToolbars) return NameCheck::TooMany;
    return NameCheck::Ok;
}

std::string ToolbarSetup::SuggestName(const std::function<std::string(int)>& format) const {
    // One more number than there can be toolbars always finds a free name.
    for (int n = 1; n <= kMaxUserToolbars; ++n) {
        const std::string name = format(n);
        // Any result but Taken ends the search, so the name returned can still be refused, for
        // instance as TooMany. The search relies on `format` giving a different name for each
        // number.
        if (CheckName(name) != NameCheck::Taken) return name;
    }
    return format(kMaxUserToolbars + 1);
}

ToolbarSetup::NameCheck ToolbarSetup::AddUserToolbar(const std::string& name) {
    const NameCheck check = CheckName(name);
    if (check == NameCheck::Ok) m_user.push_back({TrimmedToolbarName(name), true, false, {}});
    return check;
}

ToolbarSetup::NameCheck ToolbarSetup::RenameUserToolbar(int toolbar, const std::string& name) {
    // An index that is no user toolbar, the standard one included, is answered with Empty too.
    if (!IsUserToolbar(toolbar)) return NameCheck::Empty;
    const NameCheck check = CheckName(name, toolbar);
    if (check == NameCheck::Ok) At(toolbar)->name = TrimmedToolbarName(name);
    return check;
}

bool ToolbarSetup::DeleteUserToolbar(int toolbar) {
    if (!IsUserToolbar(toolbar)) return false;
    // Later toolbars move down by one: after toolbar 2 of 3 is deleted, the former 3 answers to
    // index 2. Indices kept by a caller have to be adjusted.
    m_user.erase(m_user.begin() + (toolbar - 1));
    return true;
}

bool ToolbarSetup::AddCommand(int toolbar, int command, const ToolbarCommandList& commands) {
    if (!IsUserToolbar(toolbar) || !commands.Contains(command)) return false;
    std::vector<int>& buttons = At(toolbar)->commands;
    // A command appears at most once on a toolbar, so a repeated id in a stored list is dropped as
    // well.
    if (std::find(buttons.begin(), buttons.end(), command) != buttons.end()) return false;
    buttons.push_back(command);
    return true;
}

bool ToolbarSetup::RemoveCommand(int toolbar, int position) {
    if (!IsUserToolbar(toolbar)) return false;
    std::vector<int>& buttons = At(toolbar)->commands;
    if (position < 0 || position >= static_cast<int>(buttons.size())) return false;
    buttons.erase(buttons.begin() + position);
    return true;
}

bool ToolbarSetup::MoveCommand(int toolbar, int position, int delta) {
    // Only a swap with a direct neighbour is allowed. Moving position 0 by -1 gives target -1,
    // which is refused below.
    if (!IsUserToolbar(toolbar) || (delta != -1 && delta != 1)) return false;
    std::vector<int>& buttons = At(toolbar)->commands;
    const int target = position + delta;
    const int count = static_cast<int>(buttons.size());
    if (position < 0 || position >= count || target < 0 || target >= count) return false;
    std::swap(buttons[static_cast<std::size_t>(position)], buttons[static_cast<std::size_t>(target)]);
    return true;
}

// Starts from a default setup, so a missing or unreadable key leaves the default instead of a
// value from before the call. Stored ids that `commands` does not contain are dropped, and the
// next Save no longer writes them.
void ToolbarSetup::Load(wxConfigBase& config, const ToolbarCommandList& commands) {
    *this = ToolbarSetup();
    // A toolbar's name is the user's text: "$HOME" stays as typed.
    const bool expanding = config.IsExpandingEnvVars();
    config.SetExpandEnvVars(false);
    ReadToolbarFlag(config, kToolbarSettingsGroup + "/Standard/Shown", m_standard.shown);
    ReadToolbarFlag(config, kToolbarSettingsGroup + "/Standard/TextLabels", m_standard.textLabels);
    // A missing slot or a refused name is skipped without leaving a gap: if only slots 1 and 3 are
    // stored, they become toolbars 1 and 2, and Save then numbers them that way.
    for (int slot = 1; slot <= kMaxUserToolbars; ++slot) {
        const wxString group = kToolbarSettingsGroup + wxString::Format("/User%d", slot);
        // Asked first: reading a key of a missing group would make the group.
        wxString name;
        if (!config.HasGroup(group) || !config.Read(group + "/Name", &name) ||
            AddUserToolbar(name.utf8_string()) != NameCheck::Ok)
            continue;
        // Stays valid through the loop below, since AddCommand changes a toolbar's buttons but not
        // m_user itself.
        Toolbar& toolbar = m_user.back();
        ReadToolbarFlag(config, group + "/Shown", toolbar.shown);
        ReadToolbarFlag(config, group + "/TextLabels", toolbar.textLabels);
        wxString text;
        std::vector<int> ids;
        // Without a readable command list the toolbar is kept, with its name and flags but no
        // buttons.
        if (!config.Read(group + "/Commands", &text) || !ParseToolbarCommands(text.utf8_string(), ids))
            continue;
        for (int id : ids)
            AddCommand(ToolbarCount() - 1, id, commands);
    }
    // Every `continue` above stays within the loop, so the caller's setting is restored on those
    // paths too.
    config.SetExpandEnvVars(expanding);
}

void ToolbarSetup::Save(wxConfigBase& config) const {
    // Clears the old slots first; otherwise a deleted toolbar's group would remain and Load would
    // bring it back.
    config.DeleteGroup(kToolbarSettingsGroup);
    config.Write(kToolbarSettingsGroup + "/Standard/Shown", m_standard.shown ? "1" : "0");
    config.Write(kToolbarSettingsGroup + "/Standard/TextLabels", m_standard.textLabels ? "1" : "0");
    for (std::size_t i = 0; i < m_user.size(); ++i) {
        const Toolbar& toolbar = m_user[i];
        const wxString group = kToolbarSettingsGroup + wxString::Format("/User%d", static_cast<int>(i + 1));
        config.Write(group + "/Name", wxString::FromUTF8(toolbar.name));
        config.Write(group + "/Shown", toolbar.shown ? "1" : "0");
        config.Write(group + "/TextLabels", toolbar.textLabels ? "1" : "0");
        std::string ids;
        for (int id : toolbar.commands)
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
        config.Write(group + "/Commands", wxString::FromUTF8(ids));
    }
}

} // namespace zy
