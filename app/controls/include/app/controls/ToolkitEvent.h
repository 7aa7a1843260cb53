#pragma once

namespace zy {

// Whether the toolkit is handling a key press right now: a list turns Return into the same activation
// as a double click, and by the time a loaded machine handles it the key may be up again, so the
// key's state cannot tell the two apart.
bool HandlingKeyPress();

} // namespace zy
