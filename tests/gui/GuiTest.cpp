#include "gui/GuiTest.h"

#include "platform/x11/ScreenGrab.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <thread>

#include <X11/Xlib.h>

namespace guitest {
namespace {

// The toolkit's X connection, looked up in the GDK wx has loaded (wx has no call for it).
Display* ToolkitDisplay() {
    static const auto defaultDisplay =
        reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto xdisplay =
        reinterpret_cast<Display* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
    if (defaultDisplay == nullptr || xdisplay == nullptr) return nullptr;
    void* display = defaultDisplay();
    return display != nullptr ? xdisplay(display) : nullptr;
}

// The frame clock of a top-level window mapped on the screen, else null: its frames lay out and paint
// the window.
void* FrameClock(wxWindow* top) {
    static const auto mapped = GtkCall<int (*)(void*)>("gtk_widget_get_mapped");
    static const auto clock = GtkCall<void* (*)(void*)>("gtk_widget_get_frame_clock");
    void* widget = top->GetHandle();
    if (mapped == nullptr || clock == nullptr || widget == nullptr || !top->IsShown() || mapped(widget) == 0)
        return nullptr;
    return clock(widget);
}

long long FrameCount(void* clock) {
    static const auto counter = GtkCall<long long (*)(void*)>("gdk_frame_clock_get_frame_counter");
    return counter != nullptr ? counter(clock) : 0;
}

// Asks the clock for a frame that paints, whether or not anything is waiting to be painted.
void RequestPaint(void* clock) {
    static const auto request = GtkCall<void (*)(void*, int)>("gdk_frame_clock_request_phase");
    constexpr int kPaintPhase = 1 << 4;
    if (request != nullptr) request(clock, kPaintPhase);
}

// Runs the events that are there now. A wait inside a handler that a yield of the test ran (a box
// opened by a click runs its loop there, and its catcher's step in it) would run nothing: the toolkit
// refuses a yield inside a yield. The toolkit's main loop is then run directly, as the box's own loop
// runs it.
void RunEvents() {
    wxTheApp->ProcessPendingEvents();
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr || !loop->IsYielding()) {
        wxTheApp->Yield(true);
        return;
    }
    static const auto pending = GtkCall<int (*)()>("gtk_events_pending");
    static const auto iterate = GtkCall<int (*)(int)>("gtk_main_iteration_do");
    if (pending == nullptr || iterate == nullptr) return;
    // bounded: a source that is always ready (a live image's timer) must not hold the wait
    for (int i = 0; i < 1000 && pending() != 0; ++i)
        iterate(0);
    wxTheApp->ProcessPendingEvents();
}

// The input sent has been handled, however busy the machine: the simulator has the server take each
// input before it returns (it syncs its own connection), so one round trip on the toolkit's
// connection brings in every event the input caused, and a yield dispatches them. Then the handlers'
// own follow-ups (a repaint, a posted call) run.
void Settle() {
    if (Display* display = ToolkitDisplay()) {
        XSync(display, False);
        RunEvents();
    }
    WaitForPaint();
}

} // namespace

void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        RunEvents();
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

bool ATipIsShown() {
    struct Node {
        void* data;
        Node* next;
        Node* prev;
    };
    const auto toplevels = GtkCall<Node* (*)()>("gtk_window_list_toplevels");
    const auto freeList = GtkCall<void (*)(Node*)>("g_list_free");
    const auto typeName = GtkCall<const char* (*)(void*)>("g_type_name_from_instance");
    const auto visible = GtkCall<int (*)(void*)>("gtk_widget_get_visible");
    if (!toplevels || !freeList || !typeName || !visible) return false;
    bool shown = false;
    Node* windows = toplevels();
    for (Node* w = windows; w != nullptr; w = w->next)
        shown = shown || (std::strcmp(typeName(w->data), "GtkTooltipWindow") == 0 && visible(w->data) != 0);
    freeList(windows);
    return shown;
}

bool WaitForPaint(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // the frame each window on the screen must reach: one begun after the events before it ran
    std::map<wxWindow*, long long> due;
    const auto framesDone = [&due] {
        for (wxWindow* top : wxTopLevelWindows) {
            const auto it = due.find(top);
            void* clock = FrameClock(top);
            if (it != due.end() && clock != nullptr && FrameCount(clock) < it->second) return false;
        }
        return true;
    };
    // every event the server has made so far (input sent by another connection too) comes in
    if (Display* display = ToolkitDisplay()) XSync(display, False);
    // A second frame paints what the handlers run in the first asked for; more while events keep
    // coming, but a window that never stops (a live image) does not hold the wait for ever.
    for (int frame = 0; frame < 3; ++frame) {
        RunEvents();
        if (frame >= 2 && !wxTheApp->HasPendingEvents()) break;
        due.clear();
        for (wxWindow* top : wxTopLevelWindows)
            if (void* clock = FrameClock(top)) {
                due[top] = FrameCount(clock) + 1;
                RequestPaint(clock);
            }
        while (!framesDone()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            RunEvents();
        }
    }
    if (Display* display = ToolkitDisplay()) XSync(display, False);
    return true;
}

void ShowAndPaint(wxWindow* w) {
    wxWindow* top = wxGetTopLevelParent(w);
    if (!top->IsShown()) top->Show();
    top->Raise();
    WaitFor([&] { return top->IsShownOnScreen(); });
    top->Refresh();
    top->Update();
    WaitForPaint();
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

void Click(wxWindow* w, const wxPoint& client) {
    MouseTo(w, client);
    wxUIActionSimulator sim;
    sim.MouseDown();
    sim.MouseUp();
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
    (void)w;
    // released at once: a key the server sees held past its repeat delay (a busy machine) repeats
    wxUIActionSimulator sim;
    sim.KeyDown(keyCode, modifiers);
    sim.KeyUp(keyCode, modifiers);
    Settle();
}

void* GtkSymbol(const char* name) {
    return dlsym(RTLD_DEFAULT, name);
}

unsigned long XWindowOf(wxWindow* topLevel) {
    static const auto window = GtkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto xid = GtkCall<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    if (window == nullptr || xid == nullptr || topLevel == nullptr || topLevel->GetHandle() == nullptr)
        return 0;
    void* gdkWindow = window(topLevel->GetHandle());
    return gdkWindow != nullptr ? xid(gdkWindow) : 0;
}

int DoubleClickMs() {
    static const auto settings = GtkCall<void* (*)()>("gtk_settings_get_default");
    static const auto get = GtkCall<void (*)(void*, const char*, ...)>("g_object_get");
    int ms = 400; // the toolkit's default
    if (settings != nullptr && get != nullptr && settings() != nullptr)
        get(settings(), "gtk-double-click-time", &ms, nullptr);
    return ms;
}

bool IsInFront(wxWindow* w) {
    WaitForPaint();
    const wxWindow* top = wxGetTopLevelParent(w);
    const wxRect rect = top->GetScreenRect();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool front = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        // bottom to top: the first viewable window from the top that holds the centre is in front
        for (unsigned i = count; i-- > 0;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable) continue;
            if (!wxRect(a.x, a.y, a.width, a.height).Contains(centre)) continue;
            front = a.x == rect.x && a.y == rect.y && a.width == rect.width && a.height == rect.height;
            break;
        }
        if (children != nullptr) XFree(children);
    }
    XCloseDisplay(display);
    return front;
}

wxImage Grab(wxWindow* w) {
    WaitForPaint();
    return zy::platform::GrabScreen(wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()));
}

wxImage GrabWhen(wxWindow* w, const std::function<bool(const wxImage&)>& pred, int ms) {
    wxImage image;
    WaitFor(
        [&] {
            image = Grab(w);
            return pred(image);
        },
        ms);
    return image;
}

wxImage GrabSettled(wxWindow* w, int ms) {
    wxImage last = Grab(w);
    return GrabWhen(
        w,
        [&last](const wxImage& image) {
            const bool same =
                image.IsOk() && last.IsOk() && image.GetSize() == last.GetSize() &&
                std::equal(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3,
                           last.GetData());
            last = image;
            return same;
        },
        ms);
}

wxRect ChangedArea(const wxImage& before, const wxImage& after) {
    const int w = std::min(before.GetWidth(), after.GetWidth());
    const int h = std::min(before.GetHeight(), after.GetHeight());
    int left = w, top = h, right = -1, bottom = -1;
    const unsigned char* a = before.GetData();
    const unsigned char* b = after.GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = 3 * (std::size_t(y) * before.GetWidth() + x);
            const std::size_t j = 3 * (std::size_t(y) * after.GetWidth() + x);
            if (a[i] == b[j] && a[i + 1] == b[j + 1] && a[i + 2] == b[j + 2]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

unsigned PixelAt(wxWindow* w, const wxPoint& client) {
    wxImage image = zy::platform::GrabScreen(wxRect(w->ClientToScreen(client), wxSize(1, 1)));
    if (!image.IsOk()) return 0xFFFFFFFFu;
    return (unsigned(image.GetRed(0, 0)) << 16) | (unsigned(image.GetGreen(0, 0)) << 8) | image.GetBlue(0, 0);
}

std::string SaveScreenshot(wxWindow* w, const std::string& name) {
    WaitForPaint();
    wxRect rect =
        w->IsTopLevel() ? w->GetScreenRect() : wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize());
    wxImage image = zy::platform::GrabScreen(rect);
    wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = "screenshots/" + name + ".png";
    if (image.IsOk()) image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

} // namespace guitest
