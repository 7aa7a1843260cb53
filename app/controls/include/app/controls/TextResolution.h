#pragma once

class wxString;
class wxWindow;

namespace zy {

// The resolution the toolkit lays out a window's texts at (its font resolution: Xft.dpi,
// GDK_DPI_SCALE), never below 96. The screen's millimetres, which wxWindow::GetDPI reads, need not
// agree with it, and text laid out by the one in boxes sized by the other gets clipped.
int TextDpi(wxWindow* window);

// The one width rule of the program's captioned skinned buttons, for a button laid out at width96
// pixels for 96 dpi: width96 where the caption, measured at window's font with 12 pixels either side,
// fits it; else the caption's need, never less than width96 scaled to the window's text resolution.
// Layouts drawn for 96 dpi keep their buttons while the captions fit, and a button that has to grow
// takes at least the scaled width. Placeholders in caption are not expanded: pass the shown text.
int CaptionedButtonWidth(wxWindow* window, const wxString& caption, int width96);
// The same rule for a caption captionWidth pixels wide at the given text resolution.
int CaptionedButtonWidth(int captionWidth, int width96, int dpi);

} // namespace zy
