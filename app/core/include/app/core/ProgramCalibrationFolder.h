#pragma once

#include <filesystem>

namespace zy {

// Where the program looks for instruments' calibration data, for tools that must look there too:
// "CalibDataPath" of the settings file when it holds one, else the folder a first run of the program
// makes, <documents>/TOLVIRA NEMSKO/ZY-Q41w/CalibrationData.
class ProgramCalibrationFolder {
public:
    static std::filesystem::path Find(const std::filesystem::path& settingsFile,
                                      const std::filesystem::path& documents);
    // The same for this user: the settings file at its place, the documents folder as the program finds
    // it. Needs a wx application object (wxInitializer in a tool).
    static std::filesystem::path OfThisUser();
};

} // namespace zy
