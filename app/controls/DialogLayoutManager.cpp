/*
 * Moves and stretches a dialog's controls as its client area changes. AddControl records each
 * control's distances from its reference window, or from the client area without one, and
 * LayoutControls later turns them back into positions. All window access goes through m_windows,
 * which also tells whether a window is still alive. Distances are taken at the time of the
 * AddControl call, so the controls must already stand where they belong.
 */
#include "app/controls/DialogLayoutManager.h"

#include "app/controls/WxLayoutWindows.h"

namespace zy {

DialogLayoutManager::DialogLayoutManager(wxWindow* owner) {
    auto windows = std::make_unique<WxLayoutWindows>(owner);
    // The raw pointer refers to the object that m_windows takes over on the next line; it gives
    // AddControl access to Watch.
    m_wxWindows = windows.get();
    m_windows = std::move(windows);
}

DialogLayoutManager::DialogLayoutManager(std::unique_ptr<LayoutWindows> windows)
    : m_windows(std::move(windows)) {}

DialogLayoutManager::~DialogLayoutManager() = default;

void DialogLayoutManager::AddControl(wxWindow* control, wxWindow* reference, int flags) {
    if (m_wxWindows) {
        m_wxWindows->Watch(control);
        m_wxWindows->Watch(reference);
    }
    // The casts choose the Handle overload; without them this method would call itself.
    AddControl(static_cast<LayoutWindows::Handle>(control), static_cast<LayoutWindows::Handle>(reference),
               flags);
}

void DialogLayoutManager::AddControl(LayoutWindows::Handle control, LayoutWindows::Handle reference,
                                     int flags) {
    if (!m_windows->OwnerAlive() || !m_windows->Alive(control)) return;
    const wxRect client = m_windows->ClientRect();
    const wxRect r = m_windows->RectOf(control);
    tagControlData entry;
    entry.control = control;
    entry.flags = flags;
    entry.reference = reference;
    // wxRect's right and bottom are inclusive; distances are between exclusive edges
    if (reference && m_windows->Alive(reference)) {
        const wxRect f = m_windows->RectOf(reference);
        entry.left = r.x - f.x;
        entry.top = r.y - f.y;
        entry.right = (f.x + f.width) - (r.x + r.width);
        entry.bottom = (f.y + f.height) - (r.y + r.height);
    } else {
        entry.left = r.x;
        entry.top = r.y;
        // With a client width of 400, a control at x 300 and 80 wide gets a right distance of 20.
        entry.right = (client.x + client.width) - (r.x + r.width);
        entry.bottom = (client.y + client.height) - (r.y + r.height);
    }
    m_entries.push_back(entry);
}

// Only the first entry goes: a control added twice is still laid out by its second one.
void DialogLayoutManager::RemoveControl(LayoutWindows::Handle control) {
    if (!control) return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->control == control) {
            m_entries.erase(it);
            return;
        }
}

void DialogLayoutManager::LayoutControls() {
    if (!m_windows->OwnerAlive()) return;
    const wxRect c = m_windows->ClientRect();
    const int clientRight = c.width, clientBottom = c.height;

    for (const tagControlData& e : m_entries) {
        if (!m_windows->Alive(e.control)) continue;
        wxRect r = m_windows->RectOf(e.control);
        if (!e.reference || !m_windows->Alive(e.reference)) {
            // An axis with no keep flag stays where it is, and left or top wins if both flags of
            // an axis are set. For a right distance of 20, a width of 80 and a client grown to
            // 500, left becomes 400.
            int left = r.x, top = r.y;
            if (e.flags & DLM_KEEP_LEFT)
                left = e.left;
            else if (e.flags & DLM_KEEP_RIGHT)
                left = clientRight - e.right - r.width;
            if (e.flags & DLM_KEEP_TOP)
                top = e.top;
            else if (e.flags & DLM_KEEP_BOTTOM)
                top = clientBottom - e.bottom - r.height;
            r.SetPosition(wxPoint(left, top));
        }
        if (e.flags & DLM_STRETCH_RIGHT_BOTTOM) {
            r.width = clientRight - e.right - r.x;
            r.height = clientBottom - e.bottom - r.y;
        } else if (e.flags & DLM_STRETCH_BOTTOM) {
            r.height = clientBottom - e.bottom - r.y;
        }
        m_windows->Place(e.control, r);
    }

    // References may have moved in the first pass, so controls tied to them are placed afterwards,
    // from freshly read rectangles. Entries run in the order they were added: a reference that
    // itself follows another window has to be added before the controls that follow it.
    for (const tagControlData& e : m_entries) {
        if (!m_windows->Alive(e.control) || !e.reference || !m_windows->Alive(e.reference)) continue;
        const wxRect r = m_windows->RectOf(e.control);
        const wxRect f = m_windows->RectOf(e.reference);
        int left = r.x, top = r.y;
        if (e.flags & DLM_KEEP_LEFT)
            left = f.x;
        else if (e.flags & DLM_KEEP_RIGHT)
            left = f.x + f.width - e.right - r.width;
        if (e.flags & DLM_KEEP_TOP)
            top = f.y;
        else if (e.flags & DLM_KEEP_BOTTOM)
            top = f.y + f.height - e.bottom - r.height;
        m_windows->Place(e.control, wxRect(left, top, r.width, r.height));
    }
}

} // namespace zy
