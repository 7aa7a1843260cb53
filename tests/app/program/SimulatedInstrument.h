#pragma once

#include "ProgramUnderTest.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace zy::test {

// One simulated instrument attached (the scenario's text) with a calibration set for lens 0 in
// calibrationFolder, and the SDK library enabled over it. An empty text when it is ready, else what
// failed.
inline std::string AttachSimulatedInstrument(const std::filesystem::path& calibrationFolder, int serial,
                                             const std::string& scenario) {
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
    if (zy5ksim_load_scenario(scenario.c_str()) != 1) return "scenario refused";
    if (Zy2DSDK_Enable() != 1) return "SDK library not enabled";
    return {};
}

// The one simulated instrument `serial` on a scenario without waits, attached as above.
inline std::string StartSimulatedInstrument(const std::filesystem::path& calibrationFolder, int serial) {
    return AttachSimulatedInstrument(
        calibrationFolder, serial,
        "time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = " + std::to_string(serial) + "\n");
}

// What a test of the program leaves behind: the program closed, the library and the simulated
// instrument as at the start, the run's folder gone.
inline void EndProgramRun(ProgramRoot* program, wxWindow* mainWindow, const std::filesystem::path& root) {
    if (program != nullptr) CloseProgram(*program, mainWindow);
    Zy2DSDK_Disable();
    zy5ksim_reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace zy::test
