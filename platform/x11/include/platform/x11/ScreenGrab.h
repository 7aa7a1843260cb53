#pragma once

#include <wx/image.h>

namespace zy::platform {

// What the X server shows in a screen rectangle, read on a connection of our own (the toolkit's
// screen device context keeps an old picture of the root window).
wxImage GrabScreen(const wxRect& rect);

} // namespace zy::platform
