#pragma once

#include "file_import/LegacyProject.h"
#include "file_import/Zy2DFileImport.h"

#include <vector>

namespace zy::fileimport {

// The first measurement area as one evaluation range, in storage that the C records point into.
struct ConvertedEvaluation {
    ImportEvaluation record{};
    std::vector<ImportSpotShape> shapes;
    std::vector<std::vector<float>> vertices;
};

// Turns an older measurement into the program's conditions.
class LegacyConversion {
public:
    // False (and `out` left as it was) when the project holds no measurement area.
    static bool ToEvaluation(const LegacyProject& project, ConvertedEvaluation& out);
    // Writes the fields an older measurement sets; `lens` stays when the lens name is unknown.
    static void ToMeasurement(const LegacyMeasurement& block, ImportMeasureFields& fields, float& value);
    // 0x8031 -> 1 (X), 0x8033 -> 2 (Z), any other code -> 0 (Y).
    static std::int32_t PlaneFromCode(std::int32_t code);
    // -1 when the name is none of the five lenses' English or Japanese names.
    static int LensIndex(const std::u16string& name);
};

} // namespace zy::fileimport
