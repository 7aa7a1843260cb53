#pragma once

#include <string>

namespace zy {

// Paths handed to the SDK library; an empty or too long path returns -1600 without a call.
int LoadInstrumentConditionFile(const std::string& path);
int SaveInstrumentConditionFile(const std::string& path);
int SendCalibrationFolderPath(const std::string& folder);
int LoadUserCalibrationFile(const std::string& path);

} // namespace zy
