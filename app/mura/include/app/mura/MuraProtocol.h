#pragma once

#include "app/mura/MuraResults.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zy {

class MuraEngine;
struct MuraSettingsRecord;

// The settings of one run in the evaluator's order: work folder (UTF-8), option A, time, the five
// thresholds, the operation sizes (height before width), distance and median, the reference white,
// the twelve coefficients, options E, F, B, then the record's trim as an exclusive area and as the
// inclusive trim, then options C, D, G.
void PushMuraSettings(MuraEngine& engine, const MuraSettingsRecord& settings,
                      const std::string& workFolderUtf8, std::int64_t secondsSince1970);

// Every result of a successful run, read in the evaluator's order.
MuraResults FetchMuraResults(MuraEngine& engine);

// Creates <work>, <work>/output and <work>/check with their parents when missing. On failure gives
// the folder that could not be made.
bool PrepareMuraFolders(const std::filesystem::path& work, std::filesystem::path& failedFolder);

} // namespace zy
