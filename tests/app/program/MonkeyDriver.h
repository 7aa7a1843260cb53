#pragma once

#include "MonkeyInput.h"

#include <wx/gdicmn.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <sys/types.h>

// The two ends of a random-input session. The program runs in a child process on a display of its
// own and keeps its own event loops; the driver, outside it, sends real X input (XTest) on an X
// connection of its own, as a user's keyboard and mouse do.
//
// Requests go to the program's request window as X client messages (kRequestAtom, data.l[0] the
// request, data.l[1] its serial). They reach the program in order behind the input sent before them,
// and the program answers each from whichever of its loops runs, once that loop has dispatched the
// input: a line on the session's socket. An answer is thus the program's word that it has handled
// the input; no answer within the limit is a hang.
namespace monkey {

// kEndWindow: the program ends the window under test and what is open over it, and keeps running.
enum Request : long { kSync = 1, kOpen = 2, kFinish = 3, kEndPopup = 4, kEndWindow = 5 };
inline constexpr const char* kRequestAtom = "ZY_MONKEY_REQUEST";

// What the program shows, as its answer to a request tells it.
struct ProgramState {
    enum class Phase {
        Ready,  // the window under test is on top: `area` is its client area on the screen
        Busy,   // a message box is being answered or the window is on its way (`kind` says which)
        Popup,  // another dialog opened over it: `area`, its type in `name`, `kind` progress|native|dialog,
                // or chooser (the toolkit's file chooser, with the keyboard) | chooser-unfocused
        Gone,   // the window under test has ended; `opened` and `failed` count the openings
        Closed, // the main window is gone: the program is ending
        Hidden, // the window under test is hidden while its modal loop runs on
        Stale,  // the dialog `name` has ended, but its modal loop runs on
    };
    Phase phase = Phase::Busy;
    wxRect area;
    int opened = 0;
    int failed = 0;
    std::string kind = "-";
    std::string name = "-";
};

// One answer line: "A <serial> <phase> <x> <y> <w> <h> <opened> <failed> <kind> <name>".
std::string FormatAnswer(long serial, const ProgramState& state);
bool ParseAnswer(const std::string& line, long& serial, ProgramState& state);

// How a session ended, in the driver's words.
struct Outcome {
    bool passed = false;
    std::string cause;              // empty when it passed
    std::deque<std::string> events; // the last inputs and what the program said between them
    int inputs = 0;
    int openings = 0;
};

// The driver of one session: waits for the program on `listener` (a Unix socket the child connects
// to), then sends `steps` seeded inputs into the window under test, opening it again through the
// program while the budget lasts, and asks the program to finish. With `openingSteps` above 0, an
// opening that has had that many inputs is ended by the program and the next opening follows (a
// session of several windows in turn). An impatient driver sends some of its inputs into the window
// under test while a progress over it runs, as a user does who does not wait. A program that stops
// answering for `hangLimit` gets SIGUSR2 (its handler prints the main thread's backtrace and exits).
class MonkeyDriver {
public:
    MonkeyDriver(std::string display, std::string xauthority, std::uint64_t seed, int steps,
                 std::chrono::seconds hangLimit, int openingSteps = 0, bool impatient = false);
    ~MonkeyDriver();
    MonkeyDriver(const MonkeyDriver&) = delete;
    MonkeyDriver& operator=(const MonkeyDriver&) = delete;

    Outcome Run(pid_t child, int listener);

    static constexpr std::size_t kEventsKept = 30;

private:
    struct Failure {
        std::string cause;
    };
    void Connect(int listener);
    void OpenDisplay();
    // Sends the request; its serial.
    long Send(Request request);
    // Sends the request and waits for its answer (log lines on the way are kept as events).
    ProgramState Ask(Request request);
    // Sync until the window under test is ready or gone: boxes answered, popups and menus closed.
    ProgramState Settle(ProgramState state);
    ProgramState ClosePopup(const ProgramState& popup);
    ProgramState AnswerChooser(ProgramState state);
    ProgramState AnswerMenu(ProgramState state);
    bool MenuOpen();
    void Perform(const MonkeyStep& step, const wxRect& area);
    void Key(int wxKey, int modifiers);
    void Modifiers(int modifiers, bool down);
    void MoveTo(const wxPoint& screen);
    void Button(int button, bool down);
    void Event(const std::string& text);
    bool ChildAlive();
    [[noreturn]] void Hang(const std::string& cause);

    std::string m_displayName;
    std::string m_xauthority;
    MonkeyInput m_input;
    MonkeyInput m_answers;
    int m_steps;
    std::chrono::seconds m_hangLimit;
    int m_openingSteps;
    bool m_impatient;
    wxRect m_area; // the window under test where it last stood ready
    pid_t m_child = -1;
    int m_socket = -1;
    std::string m_buffer;
    void* m_display = nullptr; // Display*
    unsigned long m_requestWindow = 0;
    unsigned long m_requestAtom = 0;
    long m_serial = 0;
    Outcome m_outcome;
};

} // namespace monkey
