/*
 * Saves a piece of the screen as PNG; Shoot calls Settle first, because the grab takes what the
 * screen shows at that moment.
 */
#include "tools/harness/HarnessScreenshots.h"

#include "platform/x11/ScreenGrab.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace zy::harness {

void Settle(wxWindow* window) {
    window->Refresh();
    window->Update();
    // Keeps handling events for the full 150 ms even when the queue is empty, as paints may come
    // late.
    const wxLongLong until = wxGetLocalTimeMillis() + 150;
    while (wxGetLocalTimeMillis() < until) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

bool Shoot(wxWindow* window, const wxRect& rect, const std::string& path) {
    Settle(window);
    const wxImage shot = platform::GrabScreen(rect);
    return shot.IsOk() && shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}

} // namespace zy::harness
