#pragma once

#include <functional>
#include <string>

// The program's end of a random-input session: a window of its own on its X connection, never
// mapped, that takes the driver's requests, and the socket its answers go back on. A request is read
// by the toolkit's event source in X order, behind the input sent before it, from whichever loop
// runs; the handler answers at once and never runs a loop itself.
class MonkeyRequests {
public:
    using Handler = std::function<void(long request, long serial)>;

    // Connects to the driver's socket and makes the window; false with `error` set when either fails.
    bool Open(const std::string& socketPath, Handler handler, std::string& error);
    ~MonkeyRequests();

    // The request window, for the driver's first line.
    unsigned long Window() const { return m_window; }
    // Writes one line to the driver, after the X server has taken every request the program made
    // (a window it mapped is on the screen when the driver looks).
    void Say(const std::string& line);
    // The connection's end: the driver reads it as the program's last word.
    void Close();

private:
    static int Filter(void* xevent, void* event, void* self);

    Handler m_handler;
    int m_socket = -1;
    void* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_atom = 0;
};
