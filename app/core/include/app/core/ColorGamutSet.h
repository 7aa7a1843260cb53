#pragma once

#include "app/core/ColorGamut.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

class Archive;

// A named list of colour gamuts, stored in ".ccl" files and in the project settings. The version
// is carried, never tested: a set read from a file keeps that file's version.
struct ColorGamutSet {
    std::int32_t version = 0;
    std::u16string name;
    std::int16_t gamutCount = 0;
    std::vector<tagColorGamut> gamuts;

    bool operator==(const ColorGamutSet&) const = default;
};

// Writes or reads a set by the archive's direction. Reading replaces the set only when the whole
// set was read; a refused calibration block raises FileException and leaves the set as it was.
// Writing never writes more gamuts or points than the lists hold, so a file written here always
// reads back.
void SerializeColorGamutList(Archive& ar, ColorGamutSet* set);

} // namespace zy
