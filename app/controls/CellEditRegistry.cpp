/*
 * Keeps track of which cell editor belongs to which owner and tells the owner when its edit should
 * end. Events come in for any window; the parent chain is climbed to the attached editor, if there
 * is one, and its owner gets EndEditFromHook. An open drop-down holds back the ending on lost
 * focus or outside input, but not on a key. Owners may attach or detach during these calls, so no
 * entry pointer is used after one.
 */
#include "app/controls/CellEditRegistry.h"

#include <algorithm>

namespace zy {

namespace {
// A parent chain longer than this is a loop in a broken tree, not a window hierarchy.
constexpr int kMaxDepth = 256;
} // namespace

CellEditRegistry::Entry* CellEditRegistry::Find(Window editor) {
    for (Entry& e : m_entries)
        if (e.editor == editor) return &e;
    return nullptr;
}

const CellEditRegistry::Entry* CellEditRegistry::Find(Window editor) const {
    return const_cast<CellEditRegistry*>(this)->Find(editor);
}

// Keeps the pairing one to one: earlier entries of either the owner or the editor go first. With
// (A, X) and (B, Y) held, attaching A to Y leaves only (A, Y). Null is refused, so looking up a
// null editor finds nothing.
bool CellEditRegistry::Attach(Window editor, Owner* owner) {
    if (!editor || !owner) return false;
    DetachOwner(owner);
    Detach(editor);
    m_entries.push_back({editor, owner, false});
    return true;
}

bool CellEditRegistry::Detach(Window editor) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [editor](const Entry& e) { return e.editor == editor; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

void CellEditRegistry::DetachOwner(Owner* owner) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry& e) { return e.owner == owner; }),
                    m_entries.end());
}

bool CellEditRegistry::IsAttached(Window editor) const {
    return Find(editor) != nullptr;
}

CellEditRegistry::Owner* CellEditRegistry::OwnerOf(Window editor) const {
    const Entry* e = Find(editor);
    return e ? e->owner : nullptr;
}

bool CellEditRegistry::DropDownOpen(Window editor) const {
    const Entry* e = Find(editor);
    return e && e->dropDown;
}

// The window itself counts, so an editor is found from itself as well as from its children; the
// nearest attached one wins.
CellEditRegistry::Window CellEditRegistry::EditorOf(Window window, const WindowTree& tree) const {
    for (int depth = 0; window && depth < kMaxDepth; ++depth, window = tree.Parent(window))
        if (Find(window)) return window;
    return nullptr;
}

bool CellEditRegistry::IsInside(Window window, Window editor, const WindowTree& tree) const {
    for (int depth = 0; window && depth < kMaxDepth; ++depth, window = tree.Parent(window))
        if (window == editor) return true;
    return false;
}

void CellEditRegistry::OnKillFocus(Window losing, Window gaining, const WindowTree& tree) {
    const Window editor = EditorOf(losing, tree);
    const Entry* e = Find(editor);
    // An open list takes the focus away from the editor without the edit being over.
    if (!e || e->dropDown) return;
    // Focus moving between parts of the same editor, such as from a box to its text field, isn't a
    // loss.
    if (gaining && IsInside(gaining, editor, tree)) return;
    e->owner->EndEditFromHook(1);
}

void CellEditRegistry::OnDropDown(Window control, bool open, const WindowTree& tree) {
    if (Entry* e = Find(EditorOf(control, tree))) e->dropDown = open;
}

// Returns true if the key belonged to an editor; the owner gets 1 for Enter and 0 otherwise.
bool CellEditRegistry::OnKey(Window window, bool enter, const WindowTree& tree) {
    const Entry* e = Find(EditorOf(window, tree));
    if (!e) return false;
    e->owner->EndEditFromHook(enter ? 1 : 0);
    return true;
}

void CellEditRegistry::OnOutsideInput(Window window, const WindowTree& tree) {
    if (EditorOf(window, tree)) return; // in or under an editor
    // ending one edit may open or end others: work on a copy and look each up again
    const std::vector<Entry> entries = m_entries;
    for (const Entry& e : entries) {
        const Entry* now = Find(e.editor);
        // An earlier call in this loop may have detached this editor or given it to another owner.
        if (!now || now->owner != e.owner || now->dropDown) continue;
        if (!tree.Exists(e.editor) || tree.ReportsDropDown(e.editor)) continue;
        e.owner->EndEditFromHook(1);
    }
}

void CellEditRegistry::OnDestroy(Window window) {
    Entry* e = Find(window);
    if (!e) return;
    // Detach erases the entry and leaves e dangling, so the owner is saved first. Detaching before
    // the call means the owner no longer finds the dead editor registered.
    Owner* owner = e->owner;
    Detach(window);
    owner->EditorDestroyed();
}

} // namespace zy
