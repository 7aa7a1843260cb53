/*
 * Reaches GTK and GDK functions by name and wraps them for wx windows: the event being handled,
 * focus marks, stacking, window type and questions to the window manager. Each function looks up
 * its pointers once, into statics, and checks them before use. When one is missing, the setters do
 * nothing, HasKeyboardControl answers true, the other yes-or-no questions answer false, and
 * ActiveByWindowManager gives null. The casts are unchecked, so the declared types must match the
 * C functions.
 */
#include "app/controls/ToolkitEvent.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <string_view>

namespace zy {

bool HandlingKeyPress() {
    // GTK is the toolkit's own, loaded with it; its development headers are not needed for three calls
    using Current = void* (*)();
    using Type = int (*)(const void*);
    using Free = void (*)(void*);
    static const auto current = reinterpret_cast<Current>(dlsym(RTLD_DEFAULT, "gtk_get_current_event"));
    static const auto type = reinterpret_cast<Type>(dlsym(RTLD_DEFAULT, "gdk_event_get_event_type"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "gdk_event_free"));
    if (current == nullptr || type == nullptr || release == nullptr) return false;
    // GTK hands out a copy of the event, which the caller must free; the type is read before that.
    void* event = current();
    if (event == nullptr) return false;
    constexpr int kGdkKeyPress = 8;
    const bool key = type(event) == kGdkKeyPress;
    release(event);
    return key;
}

void ShowFocusMarks(wxWindow& topLevel) {
    using SetVisible = void (*)(void*, int);
    static const auto set = reinterpret_cast<SetVisible>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus_visible"));
    // The handle is null until the window has been created, so a call before that has no effect.
    if (set == nullptr || !topLevel.IsTopLevel() || topLevel.GetHandle() == nullptr) return;
    set(topLevel.GetHandle(), 1);
    // the control that has the keyboard draws its mark at its next paint
    topLevel.Refresh();
}

// Asks which control inside this window holds its focus, which can be set even while another
// window is active.
bool HasKeyboardControl(wxWindow& topLevel) {
    using GetFocus = void* (*)(void*);
    static const auto get = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    if (get == nullptr || !topLevel.IsTopLevel() || topLevel.GetHandle() == nullptr) return true;
    return get(topLevel.GetHandle()) != nullptr;
}

void KeepAbove(wxWindow& topLevel, wxWindow& owner) {
    using SetTransient = void (*)(void*, void*);
    static const auto set =
        reinterpret_cast<SetTransient>(dlsym(RTLD_DEFAULT, "gtk_window_set_transient_for"));
    // The owner may be a control deep inside a window; the hint needs its top-level window. A
    // window must not be made transient for itself, which the test below rules out.
    wxWindow* ownerTop = wxGetTopLevelParent(&owner);
    if (set == nullptr || !topLevel.IsTopLevel() || topLevel.GetHandle() == nullptr || ownerTop == nullptr ||
        ownerTop == &topLevel || ownerTop->GetHandle() == nullptr)
        return;
    set(topLevel.GetHandle(), ownerTop->GetHandle());
}

// Meant to be called after creation but before the window is shown: the focus setting takes effect
// when the window is mapped.
void MarkToolWindow(wxWindow& topLevel) {
    using SetHint = void (*)(void*, int);
    using SetFocusOnMap = void (*)(void*, int);
    static const auto hint = reinterpret_cast<SetHint>(dlsym(RTLD_DEFAULT, "gtk_window_set_type_hint"));
    static const auto focusOnMap =
        reinterpret_cast<SetFocusOnMap>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map"));
    if (hint == nullptr || focusOnMap == nullptr || !topLevel.IsTopLevel() || topLevel.GetHandle() == nullptr)
        return;
    constexpr int kUtilityHint = 5; // GDK_WINDOW_TYPE_HINT_UTILITY
    hint(topLevel.GetHandle(), kUtilityHint);
    focusOnMap(topLevel.GetHandle(), 0);
}

bool WindowManagerRuns() {
    using DefaultScreen = void* (*)();
    using ManagerName = const char* (*)(void*);
    static const auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    static const auto name =
        reinterpret_cast<ManagerName>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_get_window_manager_name"));
    if (screen == nullptr || name == nullptr || screen() == nullptr) return false;
    // The string belongs to the toolkit and is not freed. It is tested for null first, because a
    // string_view must not be built from null.
    const char* manager = name(screen());
    // the toolkit's word for a display with none
    return manager != nullptr && std::string_view(manager) != "unknown";
}

wxWindow* ActiveByWindowManager() {
    using DefaultScreen = void* (*)();
    using ActiveWindow = void* (*)(void*);
    using GetWindow = void* (*)(void*);
    using Unref = void (*)(void*);
    static const auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    static const auto active =
        reinterpret_cast<ActiveWindow>(dlsym(RTLD_DEFAULT, "gdk_screen_get_active_window"));
    static const auto window = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (screen == nullptr || active == nullptr || window == nullptr || unref == nullptr ||
        screen() == nullptr)
        return nullptr;
    // the toolkit's own window object for a window of ours, a stand-in for another's
    void* named = active(screen());
    if (named == nullptr) return nullptr;
    wxWindow* found = nullptr;
    // GDK keeps one object per window, so comparing pointers is enough. A top-level window not yet
    // realized gives null, which cannot match, and another program's window leaves found null.
    for (wxWindow* topLevel : wxTopLevelWindows)
        if (topLevel->GetHandle() != nullptr && window(topLevel->GetHandle()) == named) found = topLevel;
    unref(named);
    return found;
}

} // namespace zy
