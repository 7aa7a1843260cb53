/*
 * Takes a driver's requests as X client messages on a hidden window and sends answers as lines
 * over a Unix socket. Open connects the socket first, then makes the window and hangs Filter into
 * GDK's event stream. From then on the toolkit's loop runs Filter, which hands matching events to
 * the handler. The destructor undoes this in reverse, ending with Close.
 */
#include "MonkeyRequests.h"

#include "MonkeyDriver.h"

#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

// GDK's public calls, looked up in the toolkit wx has loaded: wx has no way to reach its X
// connection's event source.
template <typename Function> Function GdkCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

constexpr int kFilterContinue = 0;
constexpr int kFilterRemove = 2;

Display* GdkDisplay() {
    static const auto defaultDisplay = GdkCall<void* (*)()>("gdk_display_get_default");
    static const auto xdisplay = GdkCall<Display* (*)(void*)>("gdk_x11_display_get_xdisplay");
    if (defaultDisplay == nullptr || xdisplay == nullptr) return nullptr;
    void* display = defaultDisplay();
    return display != nullptr ? xdisplay(display) : nullptr;
}

} // namespace

bool MonkeyRequests::Open(const std::string& socketPath, Handler handler, std::string& error) {
    m_handler = std::move(handler);
    Display* display = GdkDisplay();
    using AddFilter = void (*)(void*, int (*)(void*, void*, void*), void*);
    static const auto addFilter = GdkCall<AddFilter>("gdk_window_add_filter");
    if (display == nullptr || addFilter == nullptr) {
        error = "no X connection of the toolkit";
        return false;
    }
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The equal case is refused too, because strcpy also writes the ending zero: with Linux's 108
    // bytes, 107 characters fit.
    if (socketPath.size() >= sizeof address.sun_path) {
        error = "the socket path is too long";
        return false;
    }
    std::strcpy(address.sun_path, socketPath.c_str());
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = "no connection to the driver at " + socketPath;
        return false;
    }
    // Set once the connection stands: a non-null m_display tells the destructor that there is a
    // filter and a window to take away.
    m_display = display;
    m_atom = XInternAtom(display, monkey::kRequestAtom, False);
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // The server has made the window before its id can reach the driver over the socket.
    XSync(display, False);
    // a filter on no window sees every event of the connection, the unmapped window's too
    addFilter(nullptr, &MonkeyRequests::Filter, this);
    return true;
}

MonkeyRequests::~MonkeyRequests() {
    if (m_display != nullptr) {
        using RemoveFilter = void (*)(void*, int (*)(void*, void*, void*), void*);
        static const auto removeFilter = GdkCall<RemoveFilter>("gdk_window_remove_filter");
        // The filter goes first, or GDK would call it with a pointer to a dead object.
        if (removeFilter != nullptr) removeFilter(nullptr, &MonkeyRequests::Filter, this);
        XDestroyWindow(static_cast<Display*>(m_display), m_window);
        XFlush(static_cast<Display*>(m_display));
    }
    Close();
}

void MonkeyRequests::Say(const std::string& line) {
    if (m_socket < 0) return;
    if (m_display != nullptr) XSync(static_cast<Display*>(m_display), False);
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        // send may take part of the text, so the loop goes on from there. MSG_NOSIGNAL turns a
        // vanished driver into an error return instead of a deadly SIGPIPE; the rest of the line
        // is then dropped.
        const ssize_t n = send(m_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void MonkeyRequests::Close() {
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
}

int MonkeyRequests::Filter(void* xevent, void*, void* data) {
    auto* self = static_cast<MonkeyRequests*>(data);
    const XEvent* event = static_cast<const XEvent*>(xevent);
    // The type is tested first, since xclient is valid for a ClientMessage alone.
    if (event->type != ClientMessage || event->xclient.window != self->m_window ||
        event->xclient.message_type != self->m_atom)
        return kFilterContinue;
    self->m_handler(event->xclient.data.l[0], event->xclient.data.l[1]);
    return kFilterRemove;
}
