#pragma once

#include <vector>

class wxTextCtrl;
class wxWindow;

namespace zy {

// The controls Tab visits inside parent, in the order they were made (their reading order), pages and
// panels included: a window is a stop when it takes the keyboard and holds no stop of its own. A radio
// group is one stop, its checked radio (all its radios while none that can take the keyboard is).
void CollectTabStops(wxWindow* parent, std::vector<wxWindow*>& stops);

// The stop of stops that holds focus (itself or a window inside it; a drop-down's open list is its
// box's), looked for up to top; -1 when none does.
int StopHolding(const std::vector<wxWindow*>& stops, const wxWindow* focus, const wxWindow* top);

// The stop that Tab would reach from `gone` (a control now disabled or hidden, so no stop itself): the
// first stop made after it inside top, coming round; null when top has no stop.
wxWindow* StopAfter(wxWindow* top, const wxWindow* gone);

// Gives stop the keyboard as Tab does: a grid's cell area, an edit with its whole text offered.
void FocusTabStop(wxWindow* stop);

// Leaving an edit drops the selection Tab gave it and shows its first character again.
void DropSelection(wxTextCtrl& edit);
// DropSelection each time edit loses the focus.
void DropSelectionWhenLeft(wxTextCtrl& edit);

// A control that keeps Tab for itself, from focus up to top: an edit that takes tabs, an open
// drop-down list, a grid cell being edited.
bool KeepsTab(const wxWindow* focus, const wxWindow* top);

// The next window up from w: a drop-down's open list is a popup window of its own whose parent is its
// box, so the walk goes on through it; null at any other top-level window.
wxWindow* FocusParent(const wxWindow* w);

} // namespace zy
