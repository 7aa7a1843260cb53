#include "platform/x11/WindowSystemSync.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

namespace zy::platform {

void SyncWithWindowSystem() {
    // The toolkit's own connection: another one would not see the toolkit's requests in order.
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy != nullptr) XSync(static_cast<Display*>(info.dpy), False);
}

} // namespace zy::platform
