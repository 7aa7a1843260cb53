#pragma once

class wxWindow;

namespace zy {

// A list wider (or longer) than its room keeps its scroll bars on screen: GTK's overlay bars show only
// under the pointer and leave no sign of the columns out of sight. For a window that scrolls itself.
void KeepScrollBarsShown(wxWindow& window);

} // namespace zy
