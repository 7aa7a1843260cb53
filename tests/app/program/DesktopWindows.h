#pragma once

#include <string>
#include <vector>

// What a window manager shows on a display, read on an X connection of our own, and keys sent to it
// as a user's keyboard sends them (XTest): for tests that start the program as a child process on a
// desktop display and judge its stacking and activation from outside.
namespace desktoptest {

struct Client {
    unsigned long id = 0;
    unsigned long transientFor = 0; // 0: none
    long pid = 0;                   // _NET_WM_PID, 0 when not given
    bool dialog = false;            // _NET_WM_WINDOW_TYPE_DIALOG
    bool utility = false;           // _NET_WM_WINDOW_TYPE_UTILITY (a tool window)
    std::string name;
    bool operator==(const Client& other) const { return id == other.id; }
};

class DesktopWindows {
public:
    // The display by name with its cookie file (empty: $DISPLAY, $XAUTHORITY); Open() tells whether it
    // could be opened.
    explicit DesktopWindows(const std::string& display = std::string(),
                            const std::string& xauthority = std::string());
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    bool Open() const { return m_display != nullptr; }
    // A window manager has taken the screen (its check window named on the root window).
    bool Managed();
    // The managed windows, bottom to top of the window manager's stacking order.
    std::vector<Client> Stacking();
    // The active window by the window manager's word, 0 when none.
    unsigned long Active();
    // The window the X server sends the keys to (the input focus), 0 when none.
    unsigned long Focus();
    // Asks the window manager to close the window, as its close button does.
    void Close(unsigned long window);
    // What a window manager's close button sends the window itself (WM_DELETE_WINDOW): the close
    // box on a display where none runs.
    void SendCloseRequest(unsigned long window);
    // The window's size as the X server has it (a frame's inside, whatever its toolkit thinks) and
    // whether it is viewable; false when there is no such window.
    bool Size(unsigned long window, int& width, int& height, bool& viewable);
    // A key pressed and released (an X key symbol name: "Return", "Escape").
    void PressKey(const std::string& keysym);
    // A key pressed and released while another is held ("Control_L", "o").
    void PressKeyHolding(const std::string& held, const std::string& keysym);
    // One notch of the mouse wheel where the pointer is (down: towards the user).
    void TurnWheel(bool down);
    // The whole screen as it shows, three bytes a pixel (red, green, blue), row by row.
    std::vector<unsigned char> GrabScreen(int& width, int& height);

private:
    std::vector<unsigned long> WindowList(unsigned long window, const char* atom);
    unsigned long Atom(const char* name);
    // A client message of the type about window, its first two data words given, sent to the window
    // `to` for the event mask.
    void SendMessageAbout(unsigned long window, const char* type, long first, long second, unsigned long to,
                          long mask);

    void* m_display = nullptr; // Display*
};

// The window list for a failure message: "name [id] (transient for id, dialog)" bottom to top.
std::string Describe(const std::vector<Client>& clients, unsigned long active);

} // namespace desktoptest
