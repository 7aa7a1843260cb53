#pragma once

#include "shared/PollingStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zy {

// The rules of the measurement progress without its window: the new data file's name, what each
// instrument event does, the bar and the time text, and the "$N" counter after a new data file.
class MeasurementProgressModel {
public:
    enum class Action { None, StartTimer, Finish, Stop, ErrorStop };

    struct Reaction {
        std::optional<int> progress; // the fixed value the bar goes through UpdateProgress
        int stringId = 0;            // status line
        bool killTimer = false;
        Action action = Action::None;
    };
    static Reaction OnEvent(std::int32_t event, std::int64_t value);

    struct ProgressView {
        int bar = 0;
        std::optional<int> seconds; // the expected time in whole seconds for the time line
    };
    // Values 1..99 follow the library's expected time when it has one.
    static ProgressView UpdateProgress(int value, const PollingStatus& status);

    struct DataPath {
        std::string path;
        bool exists = false;
    };
    // folder + the expanded pattern + ".dzy", and whether something of that name exists. Only the
    // pattern expands: a folder whose name holds "$N" or "$Y" stays as it is.
    static DataPath BuildDataPath(const std::string& folder, const std::string& pattern, std::int64_t time,
                                  int counter);

    // True when the pattern holds "$N": the counter then steps, back to 0 after 9999.
    static bool AdvanceCounter(const std::string& pattern, std::int16_t& counter);

    // Image correction stays on for lenses 0..4 except at the focus index each lens cannot correct.
    static bool ImageCorrectionAllowed(int lens, int focusIndex);
};

} // namespace zy
