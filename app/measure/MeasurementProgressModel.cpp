/*
 * Makes the decisions behind a measurement's progress display without touching a window.
 * Instrument events become a bar position, a text and an action, and polling times become a
 * percentage. The same class builds the path of the data file and advances the counter used in its
 * name. The caller holds whatever has to last between calls.
 */
#include "app/measure/MeasurementProgressModel.h"

#include "app/core/FileNameHelpers.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/NotifyEvents.h"

#include <algorithm>
#include <filesystem>

namespace zy {

// The fixed positions follow the course of a run: 60 at the start, 63 to 77 for the frames, 80
// while computing and 100 when done. Errors, stops and exposure events have no place on that scale
// and carry no position.
MeasurementProgressModel::Reaction MeasurementProgressModel::OnEvent(std::int32_t event, std::int64_t value) {
    Reaction r;
    switch (event) {
    case NOTIFY_MEASURE_START:
        r = {60, res::IDS_MEASURE_STARTED, false, Action::StartTimer};
        break;
    case NOTIFY_MEASURE_FILTER: {
        // the frames in the order they are taken: Y, its dark frame, X, Z, their dark frame
        static constexpr int kProgress[] = {63, 67, 70, 73, 77};
        static constexpr int kText[] = {res::IDS_MEASURE_FILTER_Y, res::IDS_MEASURE_FILTER_DARK,
                                        res::IDS_MEASURE_FILTER_X, res::IDS_MEASURE_FILTER_Z,
                                        res::IDS_MEASURE_FILTER_DARK};
        // The value indexes both tables, so its range is checked first; 2 gives position 70 and
        // the text for X.
        if (value >= 0 && value <= 4)
            r = {kProgress[value], kText[value], false, Action::None};
        else
            r = {std::nullopt, res::IDS_MEASURE_FAILED, true, Action::None}; // the dialog stays open
        break;
    }
    case NOTIFY_MEASURE_DONE:
        r = {100, res::IDS_MEASURE_DONE, true, Action::Finish};
        break;
    case NOTIFY_MEASURE_ERROR:
        r = {std::nullopt, res::IDS_MEASURE_FAILED, true, Action::ErrorStop};
        break;
    case NOTIFY_MEASURE_STOPPED:
        r = {std::nullopt, res::IDS_MEASURE_STOPPED, true, Action::Stop};
        break;
    case NOTIFY_MEASURE_COMPUTING:
        r = {80, res::IDS_MEASURE_COMPUTING, false, Action::None};
        break;
    case NOTIFY_EXPOSURE_START:
        r = {std::nullopt, res::IDS_MEASURE_PREPARING, false, Action::None};
        break;
    case NOTIFY_EXPOSURE_STEP:
        r = {std::nullopt, res::IDS_EXPOSURE_STEP, false, Action::None};
        break;
    case NOTIFY_EXPOSURE_READY:
        r = {std::nullopt, res::IDS_EXPOSURE_READY, false, Action::None};
        break;
    case NOTIFY_EXPOSURE_ERROR:
        r = {std::nullopt, res::IDS_EXPOSURE_FAILED, false, Action::None};
        break;
    case NOTIFY_EXPOSURE_STOPPED:
        r = {std::nullopt, res::IDS_EXPOSURE_STOPPED, true, Action::Stop};
        break;
    default:
        // An event not listed above ends the run as a failure instead of being ignored.
        r = {std::nullopt, res::IDS_MEASURE_FAILED, true, Action::Stop};
        break;
    }
    return r;
}

MeasurementProgressModel::ProgressView MeasurementProgressModel::UpdateProgress(int value,
                                                                                const PollingStatus& status) {
    ProgressView view;
    view.bar = value;
    // Values outside 1 to 99 are shown as given, without a time estimate.
    if (value < 1 || value > 99) return view;
    if (status.expectedTotal != 0) {
        // The product is taken in 64 bits, as times a hundred could overflow an int. With 3000 of
        // 12000 elapsed the bar shows 25; the clamp holds it at 100 when a run takes longer than
        // expected.
        const std::int64_t share = static_cast<std::int64_t>(status.elapsed) * 100 / status.expectedTotal;
        view.bar = static_cast<int>(std::clamp<std::int64_t>(share, 0, 100));
    }
    // Adding 1 keeps a short run from showing 0: 500 gives 1 and 12000 gives 13.
    view.seconds = status.expectedTotal / 1000 + 1;
    return view;
}

MeasurementProgressModel::DataPath MeasurementProgressModel::BuildDataPath(const std::string& folder,
                                                                           const std::string& pattern,
                                                                           std::int64_t time, int counter) {
    std::string name = pattern;
    ExpandFileNamePattern(name, time, counter);
    DataPath result;
    result.path = folder;
    AppendPathPart(result.path, name);
    AppendExtension(".dzy", result.path);
    std::error_code ec;
    // The link itself is examined, so a link whose target is gone still counts as existing. A path
    // that cannot be examined yields the type none and is reported as not existing.
    const auto type = std::filesystem::symlink_status(result.path, ec).type();
    result.exists = type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    return result;
}

bool MeasurementProgressModel::AdvanceCounter(const std::string& pattern, std::int16_t& counter) {
    if (pattern.find("$N") == std::string::npos) return false;
    // The sum is an int, so it cannot overflow the 16-bit counter before the wrap from 9999 to 0.
    const int next = counter + 1;
    counter = static_cast<std::int16_t>(next > 9999 ? 0 : next);
    return true;
}

bool MeasurementProgressModel::ImageCorrectionAllowed(int lens, int focusIndex) {
    // Indexed by lens, with the one focus index that is refused for it: lens 2 is refused at 11
    // and allowed at 10.
    static constexpr int kUncorrectable[] = {8, 5, 11, 1, 1};
    if (lens < 0 || lens > 4) return false;
    return focusIndex != kUncorrectable[lens];
}

} // namespace zy
