#include "app/controls/FirstAllocation.h"

#include <dlfcn.h>
#include <wx/window.h>

namespace zy {

namespace {

// GTK's own allocation record.
struct Allocation {
    int x, y, width, height;
};

} // namespace

void GiveFirstAllocation(wxWindow& topLevel) {
    // The toolkit's own GTK, found in the running program: no build of ours compiles against GTK.
    using RealizedFunction = int (*)(void*);
    using AllocationFunction = void (*)(void*, Allocation*);
    static const auto realized =
        reinterpret_cast<RealizedFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_realized"));
    static const auto get =
        reinterpret_cast<AllocationFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static const auto set =
        reinterpret_cast<AllocationFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation"));
    void* widget = topLevel.GetHandle();
    if (widget == nullptr || realized == nullptr || get == nullptr || set == nullptr || realized(widget) != 0)
        return;
    Allocation allocation{};
    get(widget, &allocation);
    // only the toolkit's first stand-in: a window laid out before keeps its own
    if (allocation.width > 1 || allocation.height > 1) return;
    const wxSize size = topLevel.GetSize();
    if (size.x <= 1 || size.y <= 1) return;
    allocation = {0, 0, size.x, size.y};
    set(widget, &allocation);
}

} // namespace zy
