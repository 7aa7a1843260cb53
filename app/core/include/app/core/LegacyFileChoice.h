#pragma once

#include <string>
#include <vector>

namespace zy {

// What the import's file dialog returned, reduced to what the import takes: the chosen paths in the
// dialog's order become file names without folder. One older project file (".mcl", any case) chosen
// before any CSV file: that name alone, result 0. CSV files: one name per X/Y/Z set (the first of
// each stem, stems compared exactly), result 1; a CSV name without a stem and an "_X", "_Y" or "_Z"
// suffix (any case) sets incomplete and is left out. Nothing usable: -1.
int WalkLegacyFileNames(const std::vector<std::string>& chosen, std::vector<std::string>& names,
                        int& incomplete);

} // namespace zy
