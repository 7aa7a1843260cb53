/*
 * Watches and drives an X11 desktop through one private connection, opened by the constructor and
 * shared by the methods through m_display. Managed, Active and Stacking interpret root or client
 * window properties that WindowList fetches. Queries about windows that may vanish run under a
 * silent error handler, which is process-wide and is therefore put back afterwards. Keys, wheel
 * turns and client messages end with XSync, so the server has processed them on return, though the
 * receiving program may not have reacted yet. Apart from Size, the methods use m_display
 * unchecked, so Open() must be true first.
 */
#include "DesktopWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

namespace desktoptest {

namespace {

Display* X(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

DesktopWindows::DesktopWindows(const std::string& display, const std::string& xauthority) {
    // Xlib reads the cookie file's name from the environment when it connects
    const char* own = std::getenv("XAUTHORITY");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string kept = own != nullptr ? own : "";
    if (!xauthority.empty()) ::setenv("XAUTHORITY", xauthority.c_str(), 1);
    m_display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!xauthority.empty()) {
        // A variable that was not set before is removed again, not left set to an empty string.
        if (own != nullptr)
            ::setenv("XAUTHORITY", kept.c_str(), 1);
        else
            ::unsetenv("XAUTHORITY");
    }
}

DesktopWindows::~DesktopWindows() {
    if (m_display != nullptr) XCloseDisplay(X(m_display));
}

unsigned long DesktopWindows::Atom(const char* name) {
    // False creates the atom if the server lacks it, so comparing against a name nobody has used
    // yet still works.
    return XInternAtom(X(m_display), name, False);
}

// Returns the items of any 32-bit property, not just windows: Stacking also reads process ids and
// type atoms with it. A missing property, another format or a vanished window all give an empty
// list.
std::vector<unsigned long> DesktopWindows::WindowList(unsigned long window, const char* atom) {
    std::vector<unsigned long> list;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // a window may be destroyed between the list and the question: its error is not ours
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // The length counts 32-bit units, so one call returns at most 4096 items.
    if (XGetWindowProperty(X(m_display), window, Atom(atom), 0, 4096, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands format 32 data over as an array of C longs, 8 bytes each on 64-bit Linux,
        // hence the cast to unsigned long and not to a 32-bit type.
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                list.push_back(reinterpret_cast<unsigned long*>(data)[i]);
        XFree(data);
    }
    // Errors arrive asynchronously; syncing before the old handler returns makes sure a late one
    // still meets the silent handler.
    XSync(X(m_display), False);
    XSetErrorHandler(previous);
    return list;
}

bool DesktopWindows::Managed() {
    return !WindowList(DefaultRootWindow(X(m_display)), "_NET_SUPPORTING_WM_CHECK").empty();
}

unsigned long DesktopWindows::Active() {
    const std::vector<unsigned long> active =
        WindowList(DefaultRootWindow(X(m_display)), "_NET_ACTIVE_WINDOW");
    // 0 comes back both when the property is missing and when it holds 0.
    return active.empty() ? 0 : active.front();
}

unsigned long DesktopWindows::Focus() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(X(m_display), &focus, &revert);
    // PointerRoot (1) and None (0) are no window
    return focus > 1 ? focus : 0;
}

// The three outputs are written only on success, so after false the caller's initial values stand.
bool DesktopWindows::Size(unsigned long window, int& width, int& height, bool& viewable) {
    if (m_display == nullptr || window == 0) return false;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a{};
    const bool read = XGetWindowAttributes(X(m_display), window, &a) != 0;
    XSync(X(m_display), False);
    XSetErrorHandler(previous);
    if (!read) return false;
    width = a.width;
    height = a.height;
    // A mapped window with an unmapped ancestor is IsUnviewable and counts as not viewable.
    viewable = a.map_state == IsViewable;
    return true;
}

// A client that vanishes during the walk stays in the list, with defaults for whatever could no
// longer be read.
std::vector<Client> DesktopWindows::Stacking() {
    std::vector<Client> clients;
    const unsigned long dialogType = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
    const unsigned long utilityType = Atom("_NET_WM_WINDOW_TYPE_UTILITY");
    for (const unsigned long id : WindowList(DefaultRootWindow(X(m_display)), "_NET_CLIENT_LIST_STACKING")) {
        Client client;
        client.id = id;
        const std::vector<unsigned long> transient = WindowList(id, "WM_TRANSIENT_FOR");
        client.transientFor = transient.empty() ? 0 : transient.front();
        const std::vector<unsigned long> pid = WindowList(id, "_NET_WM_PID");
        client.pid = pid.empty() ? 0 : static_cast<long>(pid.front());
        // The type property may list several atoms, so the flags accumulate over all of them.
        for (const unsigned long type : WindowList(id, "_NET_WM_WINDOW_TYPE")) {
            client.dialog = client.dialog || type == dialogType;
            client.utility = client.utility || type == utilityType;
        }
        // WindowList has already restored the previous handler, so the name query needs its own
        // silent one.
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XTextProperty text{};
        if (XGetWMName(X(m_display), id, &text) != 0 && text.value != nullptr) {
            char** list = nullptr;
            int count = 0;
            // A positive result counts characters that could not be converted: 2 still yields a
            // usable name, while negative values are errors.
            if (Xutf8TextPropertyToTextList(X(m_display), &text, &list, &count) >= Success && count > 0) {
                client.name = list[0];
                XFreeStringList(list);
            }
            XFree(text.value);
        }
        XSync(X(m_display), False);
        XSetErrorHandler(previous);
        clients.push_back(client);
    }
    return clients;
}

// `window` is what the message is about and `to` is who receives it; Close passes the root window
// as `to`, SendCloseRequest the window itself. Data words 2 to 4 stay zero from the
// initialisation.
void DesktopWindows::SendMessageAbout(unsigned long window, const char* type, long first, long second,
                                      unsigned long to, long mask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(X(m_display), to, False, mask, &event);
    XSync(X(m_display), False);
}

void DesktopWindows::Close(unsigned long window) {
    // 2: a user's request
    SendMessageAbout(window, "_NET_CLOSE_WINDOW", CurrentTime, 2, DefaultRootWindow(X(m_display)),
                     SubstructureRedirectMask | SubstructureNotifyMask);
}

// With an empty event mask the server delivers the event to the client that created the window,
// whatever events it selected.
void DesktopWindows::SendCloseRequest(unsigned long window) {
    SendMessageAbout(window, "WM_PROTOCOLS", static_cast<long>(Atom("WM_DELETE_WINDOW")), CurrentTime, window,
                     NoEventMask);
}

// Only the physical key is pressed, without modifiers: "A" and "a" normally give the same key
// code, so a capital needs PressKeyHolding with a Shift key.
void DesktopWindows::PressKey(const std::string& keysym) {
    const KeyCode code = XKeysymToKeycode(X(m_display), XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(X(m_display), code, True, CurrentTime);
    XTestFakeKeyEvent(X(m_display), code, False, CurrentTime);
    XSync(X(m_display), False);
}

// The inner press must lie wholly within the held one: Control_L down, o down, o up, Control_L up.
void DesktopWindows::PressKeyHolding(const std::string& held, const std::string& keysym) {
    const KeyCode modifier = XKeysymToKeycode(X(m_display), XStringToKeysym(held.c_str()));
    XTestFakeKeyEvent(X(m_display), modifier, True, CurrentTime);
    PressKey(keysym);
    XTestFakeKeyEvent(X(m_display), modifier, False, CurrentTime);
    XSync(X(m_display), False);
}

void DesktopWindows::TurnWheel(bool down) {
    // the wheel is buttons 4 (up) and 5 (down), pressed and released in one notch
    const unsigned button = down ? 5 : 4;
    XTestFakeButtonEvent(X(m_display), button, True, CurrentTime);
    XTestFakeButtonEvent(X(m_display), button, False, CurrentTime);
    XSync(X(m_display), False);
}

// Width and height are set even when the grab fails and the returned vector is empty.
std::vector<unsigned char> DesktopWindows::GrabScreen(int& width, int& height) {
    width = DisplayWidth(X(m_display), DefaultScreen(X(m_display)));
    height = DisplayHeight(X(m_display), DefaultScreen(X(m_display)));
    std::vector<unsigned char> rgb;
    XImage* image =
        XGetImage(X(m_display), DefaultRootWindow(X(m_display)), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return rgb;
    rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red is taken from bits 16 to 23, green from 8 to 15, blue from 0 to 7: pixel
            // 0x336699 gives 0x33, 0x66, 0x99. This layout is assumed, not read from the image's
            // masks.
            const unsigned long p = XGetPixel(image, x, y);
            rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xFF));
            rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xFF));
            rgb.push_back(static_cast<unsigned char>(p & 0xFF));
        }
    XDestroyImage(image);
    return rgb;
}

std::string Describe(const std::vector<Client>& clients, unsigned long active) {
    std::string text;
    for (const Client& client : clients) {
        // The fixed buffer takes only numbers and flags; the name, which can be of any length, is
        // appended as a string.
        char line[160];
        std::snprintf(line, sizeof line, " [0x%lx pid %ld%s%s%s]", client.id, client.pid,
                      client.dialog ? " dialog" : "", client.utility ? " utility" : "",
                      client.id == active ? " ACTIVE" : "");
        text += "\n  \"" + client.name + "\"" + line;
        if (client.transientFor != 0) {
            std::snprintf(line, sizeof line, " transient for 0x%lx", client.transientFor);
            text += line;
        }
    }
    // With no clients the result is "bottom to top: none".
    return "bottom to top:" + (text.empty() ? std::string(" none") : text);
}

} // namespace desktoptest
