#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace zy {

class Archive;

// The 29 settings of a mura evaluation. Member names are the value names of the "MuraSettings"
// profile section. The record carries no version: that exists only in the ".mura" file.
struct MuraSettingsRecord {
    double LEdgeThreshold = 0.217346;
    double CEdgeThreshold = 0.869382;
    double LBrightThreshold = 0.3;
    double LDarkThreshold = 0.3;
    double CDisparityThreshold = 2.0;
    std::int32_t TrimTop = 0;
    std::int32_t TrimBottom = 979;
    std::int32_t TrimLeft = 0;
    std::int32_t TrimRight = 979;
    double OperationWidth = 359.21;
    double OperationHeight = 359.21;
    double OperationDistance = 1077.63;
    std::int32_t OperationMedianFilter = 1;
    std::int32_t UseCommonValue = 1;
    double ReferenceX = 95.04;
    double ReferenceY = 100.00;
    double ReferenceZ = 108.89;
    double GmevLEdgeArea = 14.054;
    double GmevLUnevenArea = 1.3412;
    double GmevLDiffMax = 0.131448;
    double GmevCEdgeArea = 8.08481;
    double GmevCUnevenArea = 2.51288;
    double GmevCMax = 0.0100038;
    double LevLEdgeArea = 19.9221;
    double LevLUnevenArea = 1.90121;
    double LevLDiffMax = 0.186333;
    double CevCEdgeArea = 12.7571;
    double CevCUnevenArea = 3.96508;
    double CevCMax = 0.015785;

    bool operator==(const MuraSettingsRecord&) const = default;
};

inline constexpr std::int32_t kMuraFileVersion = 1000001;

// Every field to its default, the trim rectangle (0, 0)-(979, 979) included.
void SetMuraDefaults(MuraSettingsRecord& record);

// The default-setting button: every default except the trim rectangle and the three operation sizes.
void RestoreMuraDefaults(MuraSettingsRecord& record);

void CopyMuraSettings(const MuraSettingsRecord& source, MuraSettingsRecord& destination);

// Writes or reads a ".mura" body by the archive's direction. Reading refuses a version or value
// with a FileException; the fields read before the refused one stay in the record, so callers
// that must not see a half-read record read into a temporary.
void SerializeMuraSetting(MuraSettingsRecord& record, Archive& archive);

// ".mura" files. Save: 0, 40 when the file cannot be created, 45 when writing fails (the old file,
// if any, is kept). Load: 0, or 44 with the record unchanged. The failure text goes to errorText.
inline constexpr int kMuraFileCannotCreate = 40;
inline constexpr int kMuraFileWriteFailed = 45;
inline constexpr int kMuraFileLoadFailed = 44;
// A file that could not be written also gives the system's error to `error` when given.
int SaveMuraSettingsFile(const std::filesystem::path& path, const MuraSettingsRecord& record,
                         std::string* errorText = nullptr, std::error_code* error = nullptr);
int LoadMuraSettingsFile(const std::filesystem::path& path, MuraSettingsRecord& record,
                         std::string* errorText = nullptr);

} // namespace zy
