#pragma once

#include <cerrno>

namespace zy {

// Shows the system's text for an error code (by default the last one) in a message box;
// nothing for 0.
void ShowLastSystemError(int error = errno);

} // namespace zy
