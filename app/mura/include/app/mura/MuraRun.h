#pragma once

#include "app/mura/MuraResults.h"
#include "extlibs/res/ResourceIds.h"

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

inline constexpr int kMuraPreparingText = res::IDS_MURA_PROGRESS_PREPARING;
inline constexpr int kMuraEvaluatingText = res::IDS_MURA_PROGRESS_EVALUATING;
inline constexpr int kMuraFolderFailedText = res::IDS_FOLDER_CREATE_FAILED;
inline constexpr int kMuraRunFailedText = res::IDS_MURA_RUN_FAILED;

// One whole run on the worker: the work folders, the settings, the stored 980 x 980 planes, the
// evaluation with its progress, and the results. Touches no window.
MuraRunOutcome ExecuteMuraRun(MuraEngine& engine, const MuraSettingsRecord& settings,
                              const std::filesystem::path& workFolder, const float* X, const float* Y,
                              const float* Z, std::int64_t secondsSince1970, const MuraRunReport& report);

} // namespace zy
