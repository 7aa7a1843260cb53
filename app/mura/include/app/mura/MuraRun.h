#pragma once

#include "app/mura/MuraResults.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace zy {

class MuraEngine;
struct MuraSettingsRecord;

struct MuraRunOutcome {
    enum class Kind { Done, FolderFailed, RunFailed };
    Kind kind = Kind::RunFailed;
    std::filesystem::path failedFolder; // FolderFailed: the folder that could not be made
    int runResult = 0;
    MuraResults results; // Done only
};

// What the progress window shows while a run goes on; called on the running thread, so a window
// behind it marshals to its own thread.
struct MuraRunReport {
    std::function<void(int stringId)> status;
    std::function<void(int position)> progress;
};

inline constexpr int kMuraPreparingText = 40055;
inline constexpr int kMuraEvaluatingText = 40058;
// 141 of the settings' folder check says the Documents folder is used instead; the work folder is not.
inline constexpr int kMuraFolderFailedText = 40077;
inline constexpr int kMuraRunFailedText = 40076;

// One whole run on the worker: the work folders, the settings, the stored 980 x 980 planes, the
// evaluation with its progress, and the results. Touches no window.
MuraRunOutcome ExecuteMuraRun(MuraEngine& engine, const MuraSettingsRecord& settings,
                              const std::filesystem::path& workFolder, const float* X, const float* Y,
                              const float* Z, std::int64_t secondsSince1970, const MuraRunReport& report);

} // namespace zy
