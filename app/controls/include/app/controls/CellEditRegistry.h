#pragma once

#include <vector>

namespace zy {

// Which editor windows the editable grid lists show now, and the rules that end their edits: the
// list's stand-in for a thread-wide message hook. Windows are opaque handles; the tree they live in
// comes in through WindowTree, so the rules run without a display.
class CellEditRegistry {
public:
    using Window = const void*;

    class Owner {
    public:
        virtual ~Owner() = default;
        // End the open edit: 1 commit, 0 cancel.
        virtual void EndEditFromHook(int commit) = 0;
        // The editor window is being destroyed: drop the edit without storing or notifying.
        virtual void EditorDestroyed() = 0;
    };

    class WindowTree {
    public:
        virtual ~WindowTree() = default;
        virtual Window Parent(Window window) const = 0;
        virtual bool Exists(Window window) const = 0;
        // The editor shows an open drop-down list or calendar of its own.
        virtual bool ReportsDropDown(Window editor) const = 0;
    };

    // Replaces the owner's previous editor; false without an editor or owner.
    bool Attach(Window editor, Owner* owner);
    // Removes the editor; false when it was not there (a second removal does nothing).
    bool Detach(Window editor);
    // Every entry of the owner goes (the list is being destroyed).
    void DetachOwner(Owner* owner);
    bool IsAttached(Window editor) const;
    Owner* OwnerOf(Window editor) const;
    bool DropDownOpen(Window editor) const;
    bool Empty() const { return m_entries.empty(); }

    // The registered editor that is `window` or one of its ancestors; null for none.
    Window EditorOf(Window window, const WindowTree& tree) const;

    // The rules, one per kind of event seen anywhere in the program. True when the event was used
    // up by the rule (only the keys are).
    void OnKillFocus(Window losing, Window gaining, const WindowTree& tree);
    void OnDropDown(Window control, bool open, const WindowTree& tree);
    bool OnKey(Window window, bool enter, const WindowTree& tree);
    // A click, scroll, wheel turn or menu in or over `window`.
    void OnOutsideInput(Window window, const WindowTree& tree);
    void OnDestroy(Window window);

private:
    struct Entry {
        Window editor;
        Owner* owner;
        bool dropDown;
    };
    Entry* Find(Window editor);
    const Entry* Find(Window editor) const;
    bool IsInside(Window window, Window editor, const WindowTree& tree) const;

    std::vector<Entry> m_entries;
};

} // namespace zy
