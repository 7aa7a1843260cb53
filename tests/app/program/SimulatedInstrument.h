#pragma once

#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <filesystem>
#include <string>

namespace zy::test {

// The one simulated instrument `serial` (serial 21000001 of the scenario) with a calibration set of
// lens 0 in calibrationFolder, the library enabled over it; an empty text, or what failed.
inline std::string StartSimulatedInstrument(const std::filesystem::path& calibrationFolder, int serial) {
    std::filesystem::create_directories(calibrationFolder);
    zy5kcal::GeneratorOptions calibration;
    calibration.folder = calibrationFolder.string();
    calibration.serial = serial;
    calibration.lenses = {0};
    calibration.force = true;
    std::string error;
    if (zy5kcal::CalibrationSetGenerator(calibration).Run(error) == zy5kcal::CalibrationSetGenerator::Failed)
        return "calibration set: " + error;
    Zy2DSDK_Disable();
    zy5ksim_reset();
    const std::string scenario =
        "time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = " + std::to_string(serial) + "\n";
    if (zy5ksim_load_scenario(scenario.c_str()) != 1) return "the simulator's scenario";
    if (Zy2DSDK_Enable() != 1) return "the library's start";
    return {};
}

} // namespace zy::test
