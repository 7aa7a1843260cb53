#include "DumpFormat.h"

#include "app/core/FileSizeLimits.h"
#include "file_import/CsvMatrixReader.h"
#include "file_import/LegacyProjectReader.h"
#include "file_import/MctFileReader.h"

#include "DataFilePrinters.h"
#include "LegacyPrinters.h"
#include "RecordPrinters.h"
#include "SettingsPrinters.h"

std::span<const DumpFormat> DumpFormats() {
    static const DumpFormat formats[] = {
        {".szy", "measurement condition", DumpMeasureConditionFile, zy::kSettingsFileMaxBytes},
        {".ucl", "user calibration", DumpUserCalibDataFile, zy::kSettingsFileMaxBytes},
        {".ccl", "colour-gamut list", DumpColorGamutSetFile, zy::kColorGamutFileMaxBytes},
        {".evl", "evaluation condition", DumpEvaluationConditionFile, zy::kEvaluationFileMaxBytes},
        {".mura", "mura settings", DumpMuraSettingsFile, zy::kSettingsFileMaxBytes},
        {".pzy", "project file", DumpProjectFile, zy::kEvaluationFileMaxBytes},
        {".dzy", "measurement data", DumpDataFile, zy::kDataFileMaxBytes},
        {".mcl", "older project list", DumpLegacyList, 64u << 20},
        {".mcp", "older measurement", DumpLegacyProject, zy::fileimport::LegacyProjectReader::kMaxFileBytes},
        {".mct", "older project description", DumpLegacyDescription,
         zy::fileimport::MctFileReader::kMaxFileBytes},
        {".csv", "CSV matrix", DumpCsvMatrix, zy::fileimport::CsvMatrixReader::kMaxFileBytes},
    };
    return formats;
}
