#include "tools/zy2d-filedump/DumpFormat.h"

#include "tools/zy2d-filedump/DataFilePrinters.h"
#include "tools/zy2d-filedump/RecordPrinters.h"
#include "tools/zy2d-filedump/SettingsPrinters.h"

std::span<const DumpFormat> DumpFormats() {
    static const DumpFormat formats[] = {
        {".szy", "measurement condition", DumpMeasureConditionFile},
        {".ucl", "user calibration", DumpUserCalibDataFile},
        {".ccl", "colour-gamut list", DumpColorGamutSetFile},
        {".evl", "evaluation condition", DumpEvaluationConditionFile},
        {".mura", "mura settings", DumpMuraSettingsFile},
        {".pzy", "project file", DumpProjectFile},
        {".dzy", "measurement data", DumpDataFile},
    };
    return formats;
}
