#pragma once

namespace zy::platform {

// Waits until the X server has handled every request of the toolkit's connection, so that the
// events they caused (the exposure of what a closed window covered) are in the toolkit's queue.
void SyncWithWindowSystem();

} // namespace zy::platform
