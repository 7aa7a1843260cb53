#pragma once

#include <wx/colour.h>

#include <cstdint>

namespace zy {

// A colour of the views' tables (0x00BBGGRR) as wx takes it.
inline wxColour WxColorRef(std::uint32_t color) {
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace zy
