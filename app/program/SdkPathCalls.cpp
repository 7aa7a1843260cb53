/*
 * Hands file and folder paths to the instrument library: each function passes its path and one
 * library entry point to CallSdkWithPath and returns the resulting int unchanged, leaving failures
 * to the caller.
 */
#include "app/program/SdkPathCalls.h"

#include "app/core/StartupChecks.h"
#include "sdk/Zy2DSDK.h"

namespace zy {

int LoadInstrumentConditionFile(const std::string& path) {
    return CallSdkWithPath(path, &Zy2DSDK_LoadInstrumentCondition);
}

int SaveInstrumentConditionFile(const std::string& path) {
    return CallSdkWithPath(path, &Zy2DSDK_SaveInstrumentCondition);
}

int SendCalibrationFolderPath(const std::string& folder) {
    return CallSdkWithPath(folder, &Zy2DSDK_SetCalibrationFolderPath);
}

int LoadUserCalibrationFile(const std::string& path) {
    return CallSdkWithPath(path, &Zy2DSDK_LoadUserCalibrationData);
}

} // namespace zy
