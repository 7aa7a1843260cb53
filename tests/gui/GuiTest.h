#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>

// Helpers of the in-process GUI tests: running events, input through the X server, and pixels read
// back from the screen (what the user sees), never from private fields.
namespace guitest {

// Runs pending events and paints for about `ms` milliseconds.
void Pump(int ms = 30);
// Runs events until pred holds; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& pred, int ms = 3000);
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

// Whether the top-level window of w is the topmost window on the screen at its centre (no window
// of the program or a box over it).
bool IsInFront(wxWindow* w);

// The window's client area as the X server shows it.
wxImage Grab(wxWindow* w);
// The smallest rectangle that holds every pixel that differs between two pictures of the same place;
// empty when none does.
wxRect ChangedArea(const wxImage& before, const wxImage& after);
// One client pixel, as 0xRRGGBB.
unsigned PixelAt(wxWindow* w, const wxPoint& client);
// Writes the window (client area, or the whole frame for a top-level window) to
// screenshots/<name>.png in the working folder (the build tree) and returns the path.
std::string SaveScreenshot(wxWindow* w, const std::string& name);

} // namespace guitest
