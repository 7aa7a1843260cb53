#include "DumpFormat.h"

#include "RecordPrinters.h"
#include "SettingsPrinters.h"

std::span<const DumpFormat> DumpFormats() {
    static const DumpFormat formats[] = {
        {".szy", "measurement condition", DumpMeasureConditionFile},
        {".ucl", "user calibration", DumpUserCalibDataFile},
        {".ccl", "colour-gamut list", DumpColorGamutSetFile},
        {".evl", "evaluation condition", DumpEvaluationConditionFile},
        {".mura", "mura settings", DumpMuraSettingsFile},
        {".pzy", "project file", DumpProjectFile},
    };
    return formats;
}
