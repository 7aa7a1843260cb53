#pragma once

class wxWindow;

namespace zy {

// The resolution the toolkit lays out a window's texts at (its font resolution: Xft.dpi,
// GDK_DPI_SCALE), never below 96. The screen's millimetres, which wxWindow::GetDPI reads, need not
// agree with it, and text laid out by the one in boxes sized by the other gets clipped.
int TextDpi(wxWindow* window);

} // namespace zy
