#pragma once

class wxWindow;

namespace zy {

// Whether the toolkit is handling a key press right now: a list turns Return into the same activation
// as a double click, and by the time a loaded machine handles it the key may be up again, so the
// key's state cannot tell the two apart.
bool HandlingKeyPress();

// The focus mark drawn from the moment the top-level window shows: the toolkit's own controls draw it
// only once a key has been pressed in the window, and a dialog opened from the menu would show none.
void ShowFocusMarks(wxWindow& topLevel);

// Whether the top-level window has a control to give its keys to, active or not. The toolkit takes
// that control away for good when it is disabled while it has the keyboard: enabled again, it does
// not get the keys back.
bool HasKeyboardControl(wxWindow& topLevel);

// The top-level window owner becomes the one the window manager keeps topLevel above (a dialog's
// owner): the toolkit takes the parent given at creation, or the main window.
void KeepAbove(wxWindow& topLevel, wxWindow& owner);

// Tells the window manager that the top-level window, not yet on the screen, is a tool window of the
// window it is kept above (a floating pane of the main window): kept above that window whatever is
// clicked, below its dialogs, and not handed the keyboard when it comes up.
void MarkToolWindow(wxWindow& topLevel);

// Whether a window manager runs on the display (it decides which window is active).
bool WindowManagerRuns();

// The program's top-level window that the window manager names its active one; null when it names
// none of them (another program's, or none at all). The toolkit's own word may differ: it may still
// count a window active that the window manager has not (yet) given the keyboard.
wxWindow* ActiveByWindowManager();

} // namespace zy
