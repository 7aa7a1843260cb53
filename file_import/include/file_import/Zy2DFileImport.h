#pragma once

// The import library's C interface: older projects (".mcl" list, ".mcp" projects with their plane
// files, ".mct" description) and CSV matrices. The program binds every entry point by name.
// Texts are UTF-8. Texts the library hands out are its own allocations, released with
// FreeImportString; records the conversions fill are plain C records that the program copies into
// its own (no C++ object crosses the boundary).

#include <cstddef>
#include <cstdint>

extern "C" {

// The three values taken from a project's ".mct" file.
struct LegacyMctValues {
    std::int32_t settingOn;
    std::int32_t settingPlane; // 1 X, 2 Z, 0 Y
    float settingValue;
};
static_assert(sizeof(LegacyMctValues) == 12);

// The fields of the program's measurement condition that an older measurement sets. The caller
// fills it with its current values; a lens name that matches no lens leaves `lens` as it was.
struct ImportMeasureFields {
    std::int16_t lens;
    std::int16_t subSetting;
    std::int16_t exposureMode;
    std::int16_t syncFlag;
    double syncFrequency;
    std::int16_t exposureRow;
    std::int16_t satValue;
    std::int16_t areaLeft;
    std::int16_t areaTop;
    std::int16_t areaRight;
    std::int16_t areaBottom;
    std::int16_t smearMode;
    std::int16_t filterPairFlag;
    std::int16_t filterPair;
    std::int16_t userCalibFlag;
};

// One spot shape of the converted evaluation range, with its per-spot advanced settings.
struct ImportSpotShape {
    std::int16_t shape; // 1 ellipse, 2 rectangle, 3 polygon
    std::int16_t spotFlag;
    std::int32_t vertexCount;
    const float* vertices; // vertexCount (x, y) pairs
    std::int16_t invalidPixelOn;
    std::int16_t invalidPixelPlane;
    float thresholdPercent;
    std::int16_t userCalibrationOn;
    std::int16_t userCalibType;
    std::int32_t userCalibVersion;
    double userCalibValues[24]; // eight Lv, x, y triples
};

// The first measurement area of the older project as one evaluation range. Pointers stay valid
// until the next ChangeEvaluationCondition or ProcessLegacyProjectFile.
struct ImportEvaluation {
    std::int32_t changed;     // 0: no measurement area; the caller keeps its condition as it was
    std::int32_t autoArea[4]; // left, top, right, bottom
    std::int32_t range[4];    // left, top, right, bottom
    std::int32_t spotCount;   // the area's spot count less the excluded spots
    std::int32_t excludedSpotCount;
    std::int32_t shapeCount; // entries of `spots`
    const ImportSpotShape* spots;
};

// 1: a project and its planes were read; 0: no further ".mcp" entry (after an earlier one);
// -1: failure (among them an entry whose project file is missing or ends inside its header: it is
// never read as the previous entry). `entryList`/`entryLength` are the ".mcl" bytes after its first 12;
// `*consumed` receives how many of them this entry took (0 when none). `xyz` holds three 980 x 980 slots.
// `*outDataName` receives the proposed data-file name (release it), or stays null.
typedef std::int32_t (*ProcessLegacyProjectFile_Fn)(const char* entryList, std::size_t entryLength,
                                                    std::size_t* consumed, const char* folder, float* xyz,
                                                    char** outDataName);
typedef std::int32_t (*GetCalibrationType_Fn)();
typedef char* (*GetImportDate_Fn)();
typedef char* (*GetShutterSpeed_Fn)();
typedef std::int32_t (*CheckResolution_Fn)();
typedef void (*ChangeEvaluationCondition_Fn)(ImportEvaluation* out);
typedef void (*ChangeMeasurementCondition_Fn)(ImportMeasureFields* condition, float* value);
// 1 success, 0 failure, -1 the file cannot be opened (outSize not written).
typedef std::int32_t (*ProcessCSVDataFile_Fn)(const char* path, float* plane, const char* underText,
                                              const char* overText, const char* errorText,
                                              std::int32_t* outSize);
// 0 success, 46 failure (out untouched).
typedef std::int32_t (*ProcessLegacyProjectMCTFile_Fn)(const char* folder, LegacyMctValues* out);
typedef void (*FreeImportString_Fn)(char* text);

} // extern "C"
