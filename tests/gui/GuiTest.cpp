#include "gui/GuiTest.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace guitest {
namespace {

Display* OwnDisplay() {
    static Display* display = XOpenDisplay(nullptr); // a connection of our own, for reading pixels
    return display;
}

wxImage GrabScreen(const wxRect& rect) {
    Display* display = OwnDisplay();
    if (!display || rect.IsEmpty()) return {};
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (!image) return {};
    wxImage out(rect.width, rect.height, false);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    XDestroyImage(image);
    return out;
}

void Settle() {
    Pump(40);
}

} // namespace

void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool WaitFor(const std::function<bool()>& pred, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump(5);
    }
    return true;
}

void ShowAndPaint(wxWindow* w) {
    wxWindow* top = wxGetTopLevelParent(w);
    if (!top->IsShown()) top->Show();
    top->Raise();
    WaitFor([&] { return top->IsShownOnScreen(); });
    top->Refresh();
    top->Update();
    Pump(150);
}

void MouseTo(wxWindow* w, const wxPoint& client) {
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(client));
    Settle();
}

void MouseDown(wxWindow* w, const wxPoint& client) {
    MouseTo(w, client);
    wxUIActionSimulator().MouseDown();
    Settle();
}

void MouseUp(wxWindow* w, const wxPoint& client) {
    MouseTo(w, client);
    wxUIActionSimulator().MouseUp();
    Settle();
}

void KeyDown(wxWindow* w, int keyCode, int modifiers) {
    (void)w;
    wxUIActionSimulator().KeyDown(keyCode, modifiers);
    Settle();
}

void KeyUp(wxWindow* w, int keyCode, int modifiers) {
    (void)w;
    wxUIActionSimulator().KeyUp(keyCode, modifiers);
    Settle();
}

void Key(wxWindow* w, int keyCode, int modifiers) {
    KeyDown(w, keyCode, modifiers);
    KeyUp(w, keyCode, modifiers);
}

wxImage Grab(wxWindow* w) {
    Pump(20);
    return GrabScreen(wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()));
}

unsigned PixelAt(wxWindow* w, const wxPoint& client) {
    wxImage image = GrabScreen(wxRect(w->ClientToScreen(client), wxSize(1, 1)));
    if (!image.IsOk()) return 0xFFFFFFFFu;
    return (unsigned(image.GetRed(0, 0)) << 16) | (unsigned(image.GetGreen(0, 0)) << 8) | image.GetBlue(0, 0);
}

std::string SaveScreenshot(wxWindow* w, const std::string& name) {
    Pump(20);
    wxRect rect =
        w->IsTopLevel() ? w->GetScreenRect() : wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize());
    wxImage image = GrabScreen(rect);
    wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = "screenshots/" + name + ".png";
    if (image.IsOk()) image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

} // namespace guitest
