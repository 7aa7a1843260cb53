/*
 * Copies four paths and two flags between ApplicationSettings and an OptionsRecord, reducing each
 * flag to 0 or 1 in both directions.
 */
#include "app/core/OptionsRecord.h"

#include "app/core/ApplicationSettings.h"

namespace zy {

OptionsRecord OptionsRecord::FromSettings(const ApplicationSettings& settings) {
    OptionsRecord record;
    record.calibDataPath = settings.CalibDataPath;
    record.measureCondPath = settings.MeasureCondPath;
    record.evalCondPath = settings.EvalCondPath;
    record.userCalibPath = settings.UserCalibPath;
    record.brightness = settings.Brightness != 0 ? 1 : 0;
    record.showOnStartup = settings.ShowOnStartup != 0 ? 1 : 0;
    return record;
}

// Changes only these six settings and leaves any others in the object as they were. A brightness
// of 5 is stored as 1.
void OptionsRecord::ApplyTo(ApplicationSettings& settings) const {
    settings.CalibDataPath = calibDataPath;
    settings.MeasureCondPath = measureCondPath;
    settings.EvalCondPath = evalCondPath;
    settings.UserCalibPath = userCalibPath;
    settings.Brightness = brightness != 0 ? 1 : 0;
    settings.ShowOnStartup = showOnStartup != 0 ? 1 : 0;
}

} // namespace zy
