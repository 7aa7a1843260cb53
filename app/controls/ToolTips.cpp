/*
 * Takes the tool tips of other windows away while a dialog is up, gives them back afterwards, and
 * hides a GTK tip that is already showing. HoldTipsUnder moves the tips into a record kept for the
 * dialog. GiveTipsBack finds that record by the dialog's pointer, so the two calls belong in
 * pairs. A tip whose window lies under the pointer goes through the Resting map and is set again
 * only when the pointer moves or leaves.
 */
#include "app/controls/ToolTips.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <utility>
#include <vector>

namespace zy {

namespace {

// GTK's tips are windows of their own, reached through the toolkit wx has loaded (the build has
// wx's headers, not GTK's).
struct TipCalls {
    // Mirrors GLib's GList; the order of the fields must stay as it is.
    struct ListNode {
        void* data;
        ListNode* next;
        ListNode* prev;
    };
    template <typename F> static F Find(const char* name) {
        // Gives null for a name that no loaded library has. The cast is unchecked, so each type
        // must match the C function.
        return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    }
    ListNode* (*toplevels)() = Find<ListNode* (*)()>("gtk_window_list_toplevels");
    void (*freeList)(ListNode*) = Find<void (*)(ListNode*)>("g_list_free");
    const char* (*typeName)(void*) = Find<const char* (*)(void*)>("g_type_name_from_instance");
    int (*visible)(void*) = Find<int (*)(void*)>("gtk_widget_get_visible");
    void (*hide)(void*) = Find<void (*)(void*)>("gtk_widget_hide");
    void* (*display)() = Find<void* (*)()>("gdk_display_get_default");
    void (*query)(void*) = Find<void (*)(void*)>("gtk_tooltip_trigger_tooltip_query");
    // display and query are left out: hiding works without them, and their user tests them itself.
    bool ready = toplevels && freeList && typeName && visible && hide;
};

const TipCalls& Calls() {
    static const TipCalls calls;
    return calls;
}

struct HeldTip {
    // Goes null if the window is destroyed while its tip is held.
    wxWeakRef<wxWindow> window;
    wxString text;
};
struct HeldTips {
    const wxDialog* dialog;
    std::vector<HeldTip> tips;
};

std::vector<HeldTips>& Held() {
    static std::vector<HeldTips> held;
    return held;
}

void TakeTips(wxWindow* window, std::vector<HeldTip>& into) {
    if (const wxString text = window->GetToolTipText(); !text.empty()) {
        into.push_back({window, text});
        window->UnsetToolTip();
    }
    // Top-level children are skipped because wxTopLevelWindows lists them too; going into them
    // would also strip the dialog itself when it is a child of one of these windows.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) TakeTips(child, into);
}

// Tips given back under a pointer that rests on their window: set again only once the pointer moves
// or leaves (set at once, GTK would show them after its delay though the pointer never moved).
struct RestingTip {
    wxString text;
    wxPoint pointer;
};

std::map<const wxWindow*, RestingTip>& Resting() {
    static std::map<const wxWindow*, RestingTip> resting;
    return resting;
}

void RestingTipEnds(wxWindow* window, bool destroyed);

void OnRestingTipPointer(wxMouseEvent& event) {
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    const auto it = Resting().find(window);
    if (it == Resting().end()) return;
    // A motion event can come without a real move, so the position is compared; leaving always
    // ends the wait.
    if (event.GetEventType() == wxEVT_MOTION && wxGetMousePosition() == it->second.pointer) return;
    RestingTipEnds(window, false);
}

void OnRestingTipDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events of children travel up to their parents, so the event's own object is looked
    // up in the map.
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); Resting().count(window) != 0)
        RestingTipEnds(window, true);
}

void RestingTipEnds(wxWindow* window, bool destroyed) {
    const auto it = Resting().find(window);
    if (it == Resting().end()) return;
    // Copied, as the erase destroys the entry.
    const wxString text = it->second.text;
    Resting().erase(it);
    if (destroyed) return;
    window->Unbind(wxEVT_MOTION, &OnRestingTipPointer);
    window->Unbind(wxEVT_LEAVE_WINDOW, &OnRestingTipPointer);
    window->Unbind(wxEVT_DESTROY, &OnRestingTipDestroyed);
    // A tip set in the meantime is kept.
    if (window->GetToolTip() == nullptr) window->SetToolTip(text);
}

void GiveTipBack(wxWindow* window, const wxString& text) {
    const wxPoint pointer = wxGetMousePosition();
    if (!window->IsShownOnScreen() || !window->GetScreenRect().Contains(pointer)) {
        window->SetToolTip(text);
        return;
    }
    // A window already waiting gets only the new text and position; binding again would leave
    // handlers behind after the single Unbind.
    const bool bound = Resting().count(window) != 0;
    Resting()[window] = {text, pointer};
    if (bound) return;
    window->Bind(wxEVT_MOTION, &OnRestingTipPointer);
    window->Bind(wxEVT_LEAVE_WINDOW, &OnRestingTipPointer);
    window->Bind(wxEVT_DESTROY, &OnRestingTipDestroyed);
}

} // namespace

void HoldTipsUnder(wxDialog* dialog) {
    HeldTips held{dialog, {}};
    for (wxWindow* top : wxTopLevelWindows)
        if (top != dialog) TakeTips(top, held.tips);
    // With one dialog over another, the second record holds what is still set, such as the first
    // dialog's own tips.
    Held().push_back(std::move(held));
}

void GiveTipsBack(wxDialog* dialog) {
    std::vector<HeldTips>& held = Held();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (it->dialog != dialog) continue;
        const std::vector<HeldTip> tips = std::move(it->tips);
        // A reverse iterator's base lies one element further on, so the next one's base is this
        // very record.
        held.erase(std::next(it).base());
        for (const HeldTip& tip : tips)
            if (tip.window && tip.window->GetToolTip() == nullptr) GiveTipBack(tip.window, tip.text);
        return;
    }
}

void HideShownToolTips() {
    const TipCalls& gtk = Calls();
    if (!gtk.ready) return;
    TipCalls::ListNode* windows = gtk.toplevels();
    for (TipCalls::ListNode* w = windows; w != nullptr; w = w->next) {
        const char* type = gtk.typeName(w->data);
        if (type != nullptr && std::strcmp(type, "GtkTooltipWindow") == 0 && gtk.visible(w->data) != 0)
            gtk.hide(w->data);
    }
    // Frees only the list; the windows in it belong to GTK.
    gtk.freeList(windows);
}

void HideShownToolTipsWhenUp(wxWindow* opened) {
    HideShownToolTips();
    if (wxTheApp == nullptr) return;
    wxWeakRef<wxWindow> window(opened);
    // Runs again after the pending events, to catch a tip that appeared in between. The weak
    // reference covers a window closed by then. If the pointer is over the window, GTK is asked to
    // look for a tip there.
    wxTheApp->CallAfter([window] {
        HideShownToolTips();
        const TipCalls& gtk = Calls();
        if (window && window->IsShown() && window->GetScreenRect().Contains(wxGetMousePosition()) &&
            gtk.display && gtk.query)
            if (void* display = gtk.display()) gtk.query(display);
    });
}

} // namespace zy
