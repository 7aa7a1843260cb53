#include "app/controls/ScrollBarsShown.h"

#include <dlfcn.h>
#include <wx/window.h>

namespace zy {

void KeepScrollBarsShown(wxWindow& window) {
    // The toolkit's own GTK, found in the running program: no build of ours compiles against GTK.
    using TypeFunction = unsigned long (*)();
    using IsAFunction = int (*)(void*, unsigned long);
    using SetFunction = void (*)(void*, int);
    static const auto scrolledType =
        reinterpret_cast<TypeFunction>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsAFunction>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto setOverlay =
        reinterpret_cast<SetFunction>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    void* widget = window.GetHandle();
    if (widget != nullptr && scrolledType != nullptr && isA != nullptr && setOverlay != nullptr &&
        isA(widget, scrolledType()) != 0)
        setOverlay(widget, 0);
}

} // namespace zy
