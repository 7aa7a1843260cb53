/*
 * Finds an animation's GIF bytes by id in the built-in table and decodes them from memory; an
 * unknown id gives false.
 */
#include "app/measure/window/upkeep/UpkeepAnimation.h"

#include <wx/animate.h>
#include <wx/mstream.h>

namespace zy {

bool UpkeepAnimation::Load(unsigned id, wxAnimation& animation) {
    for (std::size_t i = 0; i < kTableSize; ++i) {
        if (kTable[i].id != id) continue;
        wxMemoryInputStream stream(kTable[i].bytes, kTable[i].size);
        return animation.Load(stream, wxANIMATION_TYPE_GIF) && animation.IsOk();
    }
    return false;
}

} // namespace zy
