#pragma once

#include <wx/cursor.h>

namespace zy {

// The cursor of a view cursor id (PseudoColorCursor); the standard arrow for an unknown id.
const wxCursor& ViewCursor(int id);

} // namespace zy
