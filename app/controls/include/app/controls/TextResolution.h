#pragma once

class wxString;
class wxWindow;

namespace zy {

// The resolution the toolkit lays out a window's texts at (its font resolution: Xft.dpi,
// GDK_DPI_SCALE), never below 96. The screen's millimetres, which wxWindow::GetDPI reads, need not
// agree with it, and text laid out by the one in boxes sized by the other gets clipped.
int TextDpi(wxWindow* window);

// The width of a captioned button laid out at width96 pixels for 96 dpi: width96 where the caption,
// measured at window's font with 12 pixels either side, fits it; else the caption's need, never less
// than width96 scaled to the window's text resolution.
int CaptionedButtonWidth(wxWindow* window, const wxString& caption, int width96);

} // namespace zy
