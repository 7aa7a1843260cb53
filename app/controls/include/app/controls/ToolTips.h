#pragma once

class wxDialog;
class wxWindow;

namespace zy {

// Puts away every tip the toolkit shows. A tip stays drawn where it came up until its window sees
// the pointer move or leave; a dialog, menu or list that opens takes the pointer with no such event,
// and the tip would stay over it, and after it closes. Called where they open.
void HideShownToolTips();

// The same, and again once the window that opened has come up; when it came up under the pointer, the
// toolkit is asked again which tip the pointer's place calls for, so that a tip whose delay runs out
// later does not come up over it.
void HideShownToolTipsWhenUp(wxWindow* opened);

// The tips of every other window are put away while a modal dialog runs, and given back when it ends
// (a tip set again meanwhile stays): GTK shows the tip of a window the dialog blocks when the pointer
// rests on it, and each grab that ends (the menu that opened the dialog by its keys, a chooser or box
// closed inside it) starts the tip's delay again, over the dialog. Calls nest as the dialogs do.
void HoldTipsUnder(wxDialog* dialog);
void GiveTipsBack(wxDialog* dialog);

} // namespace zy
