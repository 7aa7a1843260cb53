/*
 * Lists the file formats that can be dumped, each tied to its printing function and its size
 * limit.
 */
#include "DumpFormat.h"

#include "app/core/FileSizeLimits.h"

#include "RecordPrinters.h"
#include "SettingsPrinters.h"

std::span<const DumpFormat> DumpFormats() {
    // Static because the returned span only points at the array, which must therefore outlive the
    // call.
    static const DumpFormat formats[] = {
        {".szy", "measurement condition", DumpMeasureConditionFile, zy::kSettingsFileMaxBytes},
        {".ucl", "user calibration", DumpUserCalibDataFile, zy::kSettingsFileMaxBytes},
        {".ccl", "colour-gamut list", DumpColorGamutSetFile, zy::kColorGamutFileMaxBytes},
        {".evl", "evaluation condition", DumpEvaluationConditionFile, zy::kEvaluationFileMaxBytes},
        {".mura", "mura settings", DumpMuraSettingsFile, zy::kSettingsFileMaxBytes},
        {".pzy", "project file", DumpProjectFile, zy::kEvaluationFileMaxBytes},
    };
    return formats;
}
