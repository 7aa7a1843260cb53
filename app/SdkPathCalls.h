#pragma once

#include "app/measure/SdkInstrumentCalls.h"

#include <string>

namespace zy {

// The instrument object's SDK calls bound to the linked SDK library.
SdkInstrumentCalls LinkedSdkInstrumentCalls();

// Paths handed to the SDK library; an empty or too long path returns -1600 without a call.
int LoadInstrumentConditionFile(const std::string& path);
int SaveInstrumentConditionFile(const std::string& path);
int SendCalibrationFolderPath(const std::string& folder);
int LoadUserCalibrationFile(const std::string& path);

} // namespace zy
