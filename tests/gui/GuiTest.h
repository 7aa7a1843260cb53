#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>

// Helpers of the in-process GUI tests: running events, input through the X server, and pixels read
// back from the screen (what the user sees), never from private fields.
namespace guitest {

// Runs pending events and paints for about `ms` milliseconds. Only to let time pass: before a check,
// wait for what it checks (WaitFor, WaitForPaint, GrabWhen).
void Pump(int ms = 30);
// Runs events until pred holds; false after `ms` milliseconds (generous: a busy machine is slow).
bool WaitFor(const std::function<bool()>& pred, int ms = 10000);
// Runs events until the toolkit has nothing left to do: no pending event, and a whole frame (layout
// and paint) of every window on the screen after the last event, drawn on the X server. What the
// program schedules for later (a timer, a thread) is not covered: wait for what it does.
bool WaitForPaint(int ms = 10000);
// Shows the top-level window of w and waits until it is on the screen and painted.
void ShowAndPaint(wxWindow* w);

// Input through wxUIActionSimulator (XTest). Moves the pointer first: without a window manager the
// window under the pointer gets the keys.
void MouseTo(wxWindow* w, const wxPoint& client);
void MouseDown(wxWindow* w, const wxPoint& client);
void MouseUp(wxWindow* w, const wxPoint& client);
// Press and release at once, then wait for both to be handled: a button held past a control's repeat
// delay (a busy machine between the two) steps again.
void Click(wxWindow* w, const wxPoint& client);
void Key(wxWindow* w, int keyCode, int modifiers = 0); // press and release
void KeyDown(wxWindow* w, int keyCode, int modifiers = 0);
void KeyUp(wxWindow* w, int keyCode, int modifiers = 0);

// A function of GTK's public interface, looked up in the toolkit wx has loaded (wx has no call for it);
// null when it is not there.
void* GtkSymbol(const char* name);
template <typename Function> Function GtkCall(const char* name) {
    return reinterpret_cast<Function>(GtkSymbol(name));
}

// The X window the window manager knows a top-level window by; 0 while it has none.
unsigned long XWindowOf(wxWindow* topLevel);

// Whether the toolkit shows a tip now (GTK's tips are top-level windows of their own).
bool ATipIsShown();

// Milliseconds within which a second press at the same place makes a double click (the toolkit's
// setting): two clicks meant as clicks of their own are that far apart.
int DoubleClickMs();

// Whether the top-level window of w is the topmost window on the screen at its centre (no window
// of the program or a box over it).
bool IsInFront(wxWindow* w);

// The window's client area as the X server shows it, once pending paints are done.
wxImage Grab(wxWindow* w);
// Grabs the client area until pred holds for the picture; the last picture either way.
wxImage GrabWhen(wxWindow* w, const std::function<bool(const wxImage&)>& pred, int ms = 10000);
// Grabs until two pictures in a row are the same: a repaint under way has ended.
wxImage GrabSettled(wxWindow* w, int ms = 10000);
// The smallest rectangle that holds every pixel that differs between two pictures of the same place;
// empty when none does.
wxRect ChangedArea(const wxImage& before, const wxImage& after);
// One client pixel, as 0xRRGGBB.
unsigned PixelAt(wxWindow* w, const wxPoint& client);
// Writes the window (client area, or the whole frame for a top-level window) to
// screenshots/<name>.png in the working folder (the build tree) and returns the path.
std::string SaveScreenshot(wxWindow* w, const std::string& name);

} // namespace guitest
