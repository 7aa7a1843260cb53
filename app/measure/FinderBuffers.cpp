/*
 * Allocates the frame buffers at full size, zeroed, at construction.
 */
#include "app/measure/FinderBuffers.h"

namespace zy {

FinderBuffers::FinderBuffers() {
    for (auto& buffer : m_buffers)
        buffer.assign(kBufferBytes / sizeof(std::uint16_t), 0);
}

} // namespace zy
