#include "MonkeyDriver.h"

#include <wx/defs.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xauth.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace monkey {
namespace {

constexpr const char* kPhases[] = {"ready", "busy", "popup", "gone", "closed", "hidden", "stale"};
// How many answers in a row a dialog may stay ended with its loop running, or hidden while modal,
// before it counts as a hang: the program answers, so the count is of its own loop's turns.
constexpr int kStuckAnswers = 400;
// How many refusals to open a session of windows in turn takes (a closed project or instrument refuses
// several) before the run moves on.
constexpr int kRefusalsInTurn = 64;

// The X connections of the drivers: their errors (a window gone between two looks) are theirs to
// ignore; any other connection's go to the handler that was there before.
std::mutex g_displaysLock;
std::set<Display*> g_displays;
XErrorHandler g_previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard<std::mutex> guard(g_displaysLock);
        if (g_displays.count(display) != 0) return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

Display* X(void* display) {
    return static_cast<Display*>(display);
}

KeySym KeySymOf(int key) {
    switch (key) {
    case WXK_TAB:
        return XK_Tab;
    case WXK_LEFT:
        return XK_Left;
    case WXK_RIGHT:
        return XK_Right;
    case WXK_UP:
        return XK_Up;
    case WXK_DOWN:
        return XK_Down;
    case WXK_RETURN:
        return XK_Return;
    case WXK_ESCAPE:
        return XK_Escape;
    case WXK_DELETE:
        return XK_Delete;
    case WXK_BACK:
        return XK_BackSpace;
    case WXK_SPACE:
        return XK_space;
    case WXK_HOME:
        return XK_Home;
    case WXK_END:
        return XK_End;
    case WXK_PAGEUP:
        return XK_Page_Up;
    case WXK_PAGEDOWN:
        return XK_Page_Down;
    case WXK_F2:
        return XK_F2;
    case WXK_F4:
        return XK_F4;
    case WXK_SHIFT:
        return XK_Shift_L;
    case WXK_CONTROL:
        return XK_Control_L;
    case WXK_ALT:
        return XK_Alt_L;
    case '.':
        return XK_period;
    case '-':
        return XK_minus;
    default:
        // the key of a letter, not a shifted capital: Shift comes with the modifiers only
        if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
        return static_cast<KeySym>(key);
    }
}

struct Stop {
    std::string cause;
};

} // namespace

std::string FormatAnswer(long serial, const ProgramState& s) {
    std::ostringstream out;
    out << "A " << serial << ' ' << kPhases[static_cast<int>(s.phase)] << ' ' << s.area.x << ' ' << s.area.y
        << ' ' << s.area.width << ' ' << s.area.height << ' ' << s.opened << ' ' << s.failed << ' '
        << (s.kind.empty() ? "-" : s.kind) << ' ' << (s.name.empty() ? "-" : s.name) << '\n';
    return out.str();
}

bool ParseAnswer(const std::string& line, long& serial, ProgramState& state) {
    std::istringstream in(line);
    std::string tag, phase;
    if (!(in >> tag >> serial >> phase) || tag != "A") return false;
    const auto at = std::find(std::begin(kPhases), std::end(kPhases), phase);
    if (at == std::end(kPhases)) return false;
    state.phase = static_cast<ProgramState::Phase>(at - std::begin(kPhases));
    if (!(in >> state.area.x >> state.area.y >> state.area.width >> state.area.height >> state.opened >>
          state.failed >> state.kind))
        return false;
    std::getline(in >> std::ws, state.name);
    return true;
}

MonkeyDriver::MonkeyDriver(std::string display, std::string xauthority, std::uint64_t seed, int steps,
                           std::chrono::seconds hangLimit, int openingSteps, bool impatient)
    : m_displayName(std::move(display)), m_xauthority(std::move(xauthority)), m_input(seed),
      m_answers(seed + 1), m_steps(steps), m_hangLimit(hangLimit), m_openingSteps(openingSteps),
      m_impatient(impatient) {}

MonkeyDriver::~MonkeyDriver() {
    if (m_socket >= 0) close(m_socket);
    if (m_display != nullptr) {
        {
            std::lock_guard<std::mutex> guard(g_displaysLock);
            g_displays.erase(X(m_display));
        }
        XCloseDisplay(X(m_display));
    }
}

void MonkeyDriver::Event(const std::string& text) {
    m_outcome.events.push_back(text);
    if (m_outcome.events.size() > kEventsKept) m_outcome.events.pop_front();
}

bool MonkeyDriver::ChildAlive() {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(m_child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == 0;
}

void MonkeyDriver::Hang(const std::string& cause) {
    // the program's own handler prints where its main thread is, then ends it
    kill(m_child, SIGUSR2);
    throw Stop{cause};
}

void MonkeyDriver::Connect(int listener) {
    // the program's setup (a calibration set, a measurement) comes first, with no request to answer:
    // it has ten times the limit of one answer
    const auto deadline = std::chrono::steady_clock::now() + 10 * m_hangLimit;
    for (;;) {
        if (!ChildAlive()) throw Stop{"the program ended before its session began"};
        pollfd fd{listener, POLLIN, 0};
        if (poll(&fd, 1, 200) > 0) break;
        if (std::chrono::steady_clock::now() > deadline)
            Hang("hang: the program's setup did not end within " + std::to_string(10 * m_hangLimit.count()) +
                 " s");
    }
    m_socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_socket < 0) throw Stop{"no connection from the program"};
    // its first line: the request window
    for (;;) {
        const std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            const std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            if (line.rfind("H ", 0) == 0) {
                m_requestWindow = std::stoul(line.substr(2));
                return;
            }
            continue;
        }
        pollfd fd{m_socket, POLLIN, 0};
        if (poll(&fd, 1, 200) <= 0) {
            if (!ChildAlive()) throw Stop{"the program ended before its session began"};
            continue;
        }
        char chunk[512];
        const ssize_t n = read(m_socket, chunk, sizeof chunk);
        if (n <= 0) throw Stop{"the program ended before its session began"};
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void MonkeyDriver::OpenDisplay() {
    static std::mutex authorisation;
    {
        std::lock_guard<std::mutex> guard(authorisation);
        // the display's own cookie, for this connection only: the environment names the test's display
        std::string name, data;
        if (FILE* file = std::fopen(m_xauthority.c_str(), "rb")) {
            while (Xauth* entry = XauReadAuth(file)) {
                if (name.empty()) {
                    name.assign(entry->name, entry->name_length);
                    data.assign(entry->data, entry->data_length);
                }
                XauDisposeAuth(entry);
            }
            std::fclose(file);
        }
        if (!name.empty())
            XSetAuthorization(name.data(), static_cast<int>(name.size()), data.data(),
                              static_cast<int>(data.size()));
        m_display = XOpenDisplay(m_displayName.c_str());
        XSetAuthorization(nullptr, 0, nullptr, 0);
        if (m_display == nullptr) throw Stop{"the driver cannot open the display " + m_displayName};
        std::lock_guard<std::mutex> lists(g_displaysLock);
        g_displays.insert(X(m_display));
        if (g_previousHandler == nullptr) g_previousHandler = XSetErrorHandler(&OnXError);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(X(m_display), &event, &error, &major, &minor))
        throw Stop{"the display has no XTest extension"};
    m_requestAtom = XInternAtom(X(m_display), kRequestAtom, False);
}

long MonkeyDriver::Send(Request request) {
    const long serial = ++m_serial;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = m_requestWindow;
    message.xclient.message_type = m_requestAtom;
    message.xclient.format = 32;
    message.xclient.data.l[0] = request;
    message.xclient.data.l[1] = serial;
    XSendEvent(X(m_display), m_requestWindow, False, NoEventMask, &message);
    XFlush(X(m_display));
    return serial;
}

ProgramState MonkeyDriver::Ask(Request request) {
    const long serial = Send(request);
    auto deadline = std::chrono::steady_clock::now() + m_hangLimit;
    for (;;) {
        for (std::size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
            const std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            if (line.rfind("L ", 0) == 0) {
                Event(line.substr(2));
                continue;
            }
            long answered = 0;
            ProgramState state;
            if (ParseAnswer(line, answered, state) && answered == serial) return state;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            Hang("hang: the program did not answer for " + std::to_string(m_hangLimit.count()) + " s");
        pollfd fd{m_socket, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) throw Stop{"the session's socket failed"};
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(m_socket, chunk, sizeof chunk);
        if (n <= 0) throw Stop{"the program ended during its session"};
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

bool MonkeyDriver::MenuOpen() {
    Display* display = X(m_display);
    static const char* const kMenuTypes[] = {"_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                             "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_COMBO",
                                             "_NET_WM_WINDOW_TYPE_MENU"};
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool open = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
    for (unsigned i = 0; i < count && !open; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable ||
            !a.override_redirect)
            continue;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], type, 0, 8, False, XA_ATOM, &actual, &format, &items,
                               &after, &value) == Success &&
            value != nullptr && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(value);
            for (unsigned long k = 0; k < items && !open; ++k)
                for (const char* name : kMenuTypes)
                    if (atoms[k] == XInternAtom(display, name, False)) open = true;
        }
        if (value != nullptr) XFree(value);
    }
    if (children != nullptr) XFree(children);
    return open;
}

// A menu or a list's popup left open takes the next inputs: it is answered as a user ends it, with
// Escape or an item chosen with the arrows and Return.
ProgramState MonkeyDriver::AnswerMenu(ProgramState state) {
    if (m_answers.Pick(2) == 0) {
        Event("a menu is open: Escape");
        Key(WXK_ESCAPE, 0);
    } else {
        const int downs = 1 + m_answers.Pick(5);
        Event("a menu is open: Down x" + std::to_string(downs) + ", Return");
        for (int i = 0; i < downs; ++i)
            Key(WXK_DOWN, 0);
        Key(WXK_RETURN, 0);
    }
    (void)state;
    return Ask(kSync);
}

ProgramState MonkeyDriver::ClosePopup(const ProgramState& popup) {
    // a progress ends by itself while the program answers; a user gives up on it after a while
    if (popup.kind == "progress") {
        const auto since = std::chrono::steady_clock::now();
        ProgramState state = popup;
        // an impatient user clicks and types into the window under it meanwhile (while that window opens,
        // around the progress)
        wxRect area = m_area;
        if (area.IsEmpty()) {
            area = wxRect(popup.area).Inflate(200);
            area.Intersect(wxRect(0, 0, area.GetRight() + 1, area.GetBottom() + 1));
        }
        int impatient = m_impatient && !area.IsEmpty() && m_answers.Pick(2) == 0 ? 1 + m_answers.Pick(8) : 0;
        while (state.phase == ProgramState::Phase::Popup && state.kind == "progress" &&
               state.name == popup.name &&
               std::chrono::steady_clock::now() - since < std::chrono::seconds(60)) {
            if (impatient > 0 && m_steps > 0) {
                --impatient;
                const MonkeyStep next = m_input.Next(area.GetSize());
                Event("while the progress runs: " + next.Describe());
                Perform(next, area);
                --m_steps;
                ++m_outcome.inputs;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            state = Ask(kSync);
        }
        if (state.phase != ProgramState::Phase::Popup || state.name != popup.name) return state;
    }
    if (popup.kind.rfind("chooser", 0) == 0) {
        ProgramState state = AnswerChooser(popup);
        if (state.phase != ProgramState::Phase::Popup || state.name != popup.name) return state;
    }
    Event("closing " + popup.name + " that opened: Escape");
    if (popup.area.width > 0 && popup.area.height > 0)
        MoveTo(
            wxPoint(popup.area.x + popup.area.width / 2, popup.area.y + std::min(popup.area.height / 2, 4)));
    Ask(kSync);
    Key(WXK_ESCAPE, 0);
    ProgramState state = Ask(kSync);
    if (state.phase == ProgramState::Phase::Popup && state.name == popup.name) {
        Event(popup.name + " stayed after Escape: ended");
        state = Ask(kEndPopup);
        for (int turns = 0; state.phase == ProgramState::Phase::Popup && state.name == popup.name; ++turns) {
            if (turns > kStuckAnswers) Hang("hang: " + popup.name + " does not end");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state = Ask(kSync);
        }
    }
    return state;
}

// The toolkit's file or folder chooser, as a user answers it: moves in its list and takes what Return
// takes there (a file, or the folder it enters), or types a name and Return, a few times; or gives up
// with Escape (what follows). Its keys wait until it has the keyboard.
ProgramState MonkeyDriver::AnswerChooser(ProgramState state) {
    const std::string name = state.name;
    const auto here = [&] { return state.phase == ProgramState::Phase::Popup && state.name == name; };
    // a bare display gives the keyboard to the window under the pointer
    wxRect pointed;
    const auto point = [&] {
        if (state.area.IsEmpty() || state.area == pointed) return;
        pointed = state.area;
        MoveTo(wxPoint(pointed.x + pointed.width / 2, pointed.y + pointed.height / 2));
    };
    point();
    const auto since = std::chrono::steady_clock::now();
    while (here() && state.kind != "chooser") {
        if (std::chrono::steady_clock::now() - since > m_hangLimit)
            Hang("hang: the chooser did not take the keyboard within " + std::to_string(m_hangLimit.count()) +
                 " s");
        point();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state = Ask(kSync);
    }
    for (int answers = 0; here() && answers < 3; ++answers) {
        point(); // placed over its owner once shown
        const int roll = m_answers.Pick(4);
        if (roll < 2) break;
        if (roll == 2) {
            const int downs = 1 + m_answers.Pick(4);
            Event("in " + name + ": Down x" + std::to_string(downs) + ", Return");
            for (int i = 0; i < downs; ++i)
                Key(WXK_DOWN, 0);
        } else {
            std::string typed;
            for (int i = 1 + m_answers.Pick(3); i > 0; --i)
                typed +=
                    m_answers.Pick(3) == 0 ? char('0' + m_answers.Pick(10)) : char('a' + m_answers.Pick(26));
            Event("in " + name + ": types \"" + typed + "\", Return");
            for (char c : typed)
                Key(c >= 'a' ? c - 'a' + 'A' : c, 0);
        }
        Ask(kSync);
        Key(WXK_RETURN, 0);
        state = Ask(kSync);
    }
    return state;
}

ProgramState MonkeyDriver::Settle(ProgramState state) {
    int stuck = 0;
    for (;;) {
        switch (state.phase) {
        case ProgramState::Phase::Ready:
            if (!MenuOpen()) return state;
            state = AnswerMenu(state);
            continue;
        case ProgramState::Phase::Gone:
        case ProgramState::Phase::Closed:
            return state;
        case ProgramState::Phase::Popup:
            state = ClosePopup(state);
            continue;
        case ProgramState::Phase::Hidden:
            if (++stuck > kStuckAnswers) Hang("hang: the dialog is hidden while its modal loop runs on");
            break;
        case ProgramState::Phase::Stale:
            if (++stuck > kStuckAnswers)
                Hang("hang: " + state.name + " ended, but its modal loop runs on with nothing shown");
            break;
        case ProgramState::Phase::Busy:
            if (state.kind == "closing" && ++stuck > kStuckAnswers)
                Hang("hang: the window under test ended, but the command that opened it does not return");
            // a menu over a window on its way
            if (state.kind != "box" && MenuOpen()) {
                state = AnswerMenu(state);
                continue;
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state = Ask(kSync);
    }
}

void MonkeyDriver::Modifiers(int modifiers, bool down) {
    for (const auto& [flag, key] :
         {std::pair{int(wxMOD_CONTROL), int(WXK_CONTROL)}, std::pair{int(wxMOD_ALT), int(WXK_ALT)},
          std::pair{int(wxMOD_SHIFT), int(WXK_SHIFT)}})
        if (modifiers & flag)
            XTestFakeKeyEvent(X(m_display), XKeysymToKeycode(X(m_display), KeySymOf(key)),
                              down ? True : False, CurrentTime);
}

// Pressed and released at once: a key held while its command runs would repeat.
void MonkeyDriver::Key(int wxKey, int modifiers) {
    const KeyCode code = XKeysymToKeycode(X(m_display), KeySymOf(wxKey));
    if (code == 0) return;
    Modifiers(modifiers, true);
    XTestFakeKeyEvent(X(m_display), code, True, CurrentTime);
    XTestFakeKeyEvent(X(m_display), code, False, CurrentTime);
    Modifiers(modifiers, false);
    XFlush(X(m_display));
}

void MonkeyDriver::MoveTo(const wxPoint& screen) {
    XTestFakeMotionEvent(X(m_display), DefaultScreen(X(m_display)), screen.x, screen.y, CurrentTime);
    XFlush(X(m_display));
}

void MonkeyDriver::Button(int button, bool down) {
    XTestFakeButtonEvent(X(m_display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(X(m_display));
}

// Each part of an input is answered by the program before the next is sent, as a user's hand waits
// for the screen.
void MonkeyDriver::Perform(const MonkeyStep& step, const wxRect& area) {
    const auto at = [&](const wxPoint& client) { return area.GetTopLeft() + client; };
    switch (step.kind) {
    case MonkeyStep::Kind::Key:
    case MonkeyStep::Kind::Modifier: {
        // without a window manager the keys go to the window under the pointer
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(X(m_display), DefaultRootWindow(X(m_display)), &root, &child, &x, &y, &wx, &wy, &mask);
        if (!area.Contains(x, y)) {
            MoveTo(wxPoint(area.x + area.width / 2, area.y + area.height / 2));
            Ask(kSync);
        }
        Key(step.key, step.modifiers);
        break;
    }
    case MonkeyStep::Kind::Click:
    case MonkeyStep::Kind::RightClick: {
        const int button = step.kind == MonkeyStep::Kind::Click ? 1 : 3;
        MoveTo(at(step.at));
        Ask(kSync);
        Modifiers(step.modifiers, true);
        Button(button, true);
        Ask(kSync);
        Button(button, false);
        Modifiers(step.modifiers, false);
        XFlush(X(m_display));
        break;
    }
    case MonkeyStep::Kind::DoubleClick:
        MoveTo(at(step.at));
        Ask(kSync);
        // one burst: the toolkit tells a double click by the time between the clicks
        XTestFakeButtonEvent(X(m_display), 1, True, CurrentTime);
        XTestFakeButtonEvent(X(m_display), 1, False, CurrentTime);
        XTestFakeButtonEvent(X(m_display), 1, True, CurrentTime);
        XTestFakeButtonEvent(X(m_display), 1, False, CurrentTime);
        XFlush(X(m_display));
        break;
    case MonkeyStep::Kind::Drag:
        MoveTo(at(step.at));
        Ask(kSync);
        Modifiers(step.modifiers, true);
        Button(1, true);
        Ask(kSync);
        MoveTo(at((step.at + step.to) / 2));
        Ask(kSync);
        MoveTo(at(step.to));
        Ask(kSync);
        Button(1, false);
        Modifiers(step.modifiers, false);
        XFlush(X(m_display));
        break;
    }
}

Outcome MonkeyDriver::Run(pid_t child, int listener) {
    m_child = child;
    try {
        Connect(listener);
        OpenDisplay();
        Event("session begins");
        ProgramState state = Settle(Ask(kSync));
        int failedSeen = state.failed;
        int inputsAtOpen = -1;
        int openedSeen = state.opened;
        int openingInputs = 0;
        int step = 0;
        for (;;) {
            if (state.phase == ProgramState::Phase::Closed) {
                Event("the main window closed: the run moves on");
                break;
            }
            if (state.phase == ProgramState::Phase::Gone) {
                if (m_steps == 0) break;
                if (state.failed > failedSeen) {
                    if (state.opened == 0) throw Stop{"the window did not open"};
                    // windows in turn: one that a closed project or instrument refuses gives way to the next
                    if (m_openingSteps > 0 && state.failed - failedSeen < kRefusalsInTurn) {
                        Event("the window did not open again: the next one");
                        state = Settle(Ask(kOpen));
                        continue;
                    }
                    Event("the window did not open again: the run moves on");
                    break;
                }
                // a window that closes at once, again and again
                if (inputsAtOpen == m_outcome.inputs && state.opened > 3) break;
                inputsAtOpen = m_outcome.inputs;
                m_area = wxRect();
                state = Settle(Ask(kOpen));
                continue;
            }
            if (m_steps == 0) break;
            if (state.opened != openedSeen) {
                openedSeen = state.opened;
                openingInputs = 0;
            }
            if (m_openingSteps > 0 && openingInputs >= m_openingSteps) {
                Event("this opening has had its inputs: the window is ended, the next one follows");
                openingInputs = 0;
                state = Settle(Ask(kEndWindow));
                continue;
            }
            ++openingInputs;
            m_area = state.area;
            const MonkeyStep next = m_input.Next(state.area.GetSize());
            Event("step " + std::to_string(++step) + ": " + next.Describe());
            Perform(next, state.area);
            --m_steps;
            ++m_outcome.inputs;
            state = Settle(Ask(kSync));
        }
        m_outcome.openings = state.opened;
        // nothing left over the window that the program's end would wait for (a menu shown late)
        if (state.phase != ProgramState::Phase::Closed) Settle(Ask(kSync));
        // the program ends what is open, then itself, and may end its loop before it answers: each line
        // it writes on the way counts as an answer
        Send(kFinish);
        auto deadline = std::chrono::steady_clock::now() + m_hangLimit;
        for (;;) {
            pollfd fd{m_socket, POLLIN, 0};
            const int ready = poll(&fd, 1, 200);
            if (ready > 0) {
                char chunk[4096];
                const ssize_t n = read(m_socket, chunk, sizeof chunk);
                if (n <= 0) break;
                deadline = std::chrono::steady_clock::now() + m_hangLimit;
                continue;
            }
            if (!ChildAlive()) break;
            // a menu that opened on the way out holds the loops under it
            if (MenuOpen()) {
                Event("a menu is open at the end: Escape");
                Key(WXK_ESCAPE, 0);
            }
            if (std::chrono::steady_clock::now() > deadline)
                Hang("hang: the program did not end within " + std::to_string(m_hangLimit.count()) +
                     " s of being asked");
        }
        m_outcome.passed = true;
    } catch (const Stop& stop) {
        m_outcome.cause = stop.cause;
    }
    return m_outcome;
}

} // namespace monkey
