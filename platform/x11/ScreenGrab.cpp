#include "platform/x11/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zy::platform {
namespace {

// One connection of our own for the process, opened at the first picture and kept: tests read
// single pixels many times.
Display* OwnDisplay() {
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

wxImage GrabScreen(const wxRect& rect) {
    Display* display = OwnDisplay();
    if (display == nullptr || rect.IsEmpty()) return {};
    XSync(display, False);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                  static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    wxImage out;
    if (image != nullptr) {
        out.Create(rect.width, rect.height, false);
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                out.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(image);
    }
    return out;
}

} // namespace zy::platform
