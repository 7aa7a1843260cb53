// The library's entry points: thin C wrappers over the module state and the readers. Nothing
// thrown inside reaches the caller.
#include "file_import/CsvMatrixReader.h"
#include "file_import/LegacyImportModule.h"
#include "file_import/MctFileReader.h"
#include "file_import/Zy2DFileImport.h"
#include "shared/Export.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <exception>

using zy::ArchiveTextCodec;
using zy::fileimport::CsvFormat;
using zy::fileimport::CsvMatrixReader;
using zy::fileimport::LegacyImportModule;
using zy::fileimport::MctFileReader;

namespace {

// The text leaves as a NUL-terminated UTF-8 copy made with malloc, so the caller owns it and gives
// it back through FreeImportString. An empty text still gives a one-byte string; null means that
// the allocation failed.
char* CopyOut(const std::u16string& text) {
    const std::string utf8 = ArchiveTextCodec::ToUtf8(text);
    char* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (copy != nullptr) std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}

// A null pointer counts as an empty text, because building a string_view from null is undefined.
std::string_view Text(const char* text) {
    return text == nullptr ? std::string_view{} : std::string_view(text);
}

} // namespace

// Passes on the module's result: 1 when the planes were copied, 0 when the list has no further
// entry after an earlier one, -1 on failure. The caller walks the list by moving `entryList` on by
// `*consumed` between calls.
ZY_EXPORT std::int32_t ProcessLegacyProjectFile(const char* entryList, std::size_t entryLength,
                                                std::size_t* consumed, const char* folder, float* xyz,
                                                char** outDataName) {
    try {
        std::size_t taken = 0;
        std::u16string name;
        bool nameSet = false;
        const std::int32_t result = LegacyImportModule::Instance().ProcessProjectFile(
            entryList == nullptr ? std::string_view{} : std::string_view(entryList, entryLength), taken,
            std::filesystem::path(Text(folder)), xyz, name, nameSet);
        // Stored for a failed entry too, so that the caller can step past it. An exception skips
        // this and the name.
        if (consumed != nullptr) *consumed = taken;
        if (nameSet && outDataName != nullptr) {
            // On entry `*outDataName` must be null or a malloc'ed string, since it is released
            // before the new name replaces it.
            std::free(*outDataName);
            *outDataName = CopyOut(name);
        }
        return result;
    } catch (const std::exception&) {
        return -1;
    }
}

ZY_EXPORT std::int32_t GetCalibrationType() {
    return LegacyImportModule::Instance().CalibrationType();
}

// Each call allocates a new copy. Before any project is read the text is empty, not null.
ZY_EXPORT char* GetImportDate() {
    return CopyOut(LegacyImportModule::Instance().ImportDate());
}

ZY_EXPORT char* GetShutterSpeed() {
    return CopyOut(LegacyImportModule::Instance().ShutterSpeed());
}

ZY_EXPORT std::int32_t CheckResolution() {
    return LegacyImportModule::Instance().Resolution();
}

// The spot and vertex pointers in `*out` refer to storage the module owns. The next successful
// conversion replaces that storage, so the caller must copy what it needs before then.
ZY_EXPORT void ChangeEvaluationCondition(ImportEvaluation* out) {
    if (out == nullptr) return;
    try {
        LegacyImportModule::Instance().ChangeEvaluation(*out);
    } catch (const std::exception&) {
        *out = ImportEvaluation{};
    }
}

// Updates `*condition` in place. An unknown lens name leaves `lens` alone, so the record should
// arrive initialised.
ZY_EXPORT void ChangeMeasurementCondition(ImportMeasureFields* condition, float* value) {
    if (condition == nullptr || value == nullptr) return;
    LegacyImportModule::Instance().ChangeMeasurement(*condition, *value);
}

// Returns 1 for success, 0 for failure and -1 when the file cannot be opened. `*outSize` is
// written for Success and Failure only.
ZY_EXPORT std::int32_t ProcessCSVDataFile(const char* path, float* plane, const char* underText,
                                          const char* overText, const char* errorText,
                                          std::int32_t* outSize) {
    if (path == nullptr || plane == nullptr || outSize == nullptr) return 0;
    try {
        std::int32_t size = 0;
        const auto result =
            CsvMatrixReader::ReadFile(std::filesystem::path(path), CsvFormat::FromUserLocale(), plane,
                                      {Text(underText), Text(overText), Text(errorText)}, size);
        switch (result) {
        case CsvMatrixReader::Result::Success:
            *outSize = size;
            return 1;
        case CsvMatrixReader::Result::Failure:
            *outSize = size;
            return 0;
        case CsvMatrixReader::Result::RefusedCharacter:
            return 0;
        case CsvMatrixReader::Result::CannotOpen:
            return -1;
        }
    } catch (const std::exception&) {
    }
    // Also reached after a caught exception, with `*outSize` untouched.
    return 0;
}

// Here 0 is success and 46 stands for every failure, unlike the CSV call. `*out` is assigned only
// after the values have loaded, so a failure leaves the caller's record as it was.
ZY_EXPORT std::int32_t ProcessLegacyProjectMCTFile(const char* folder, LegacyMctValues* out) {
    constexpr std::int32_t kFailure = 46;
    if (folder == nullptr || out == nullptr) return kFailure;
    try {
        const auto path = MctFileReader::FindMctFile(folder);
        if (!path) return kFailure;
        const auto values = MctFileReader::LoadMctFile(*path);
        if (!values) return kFailure;
        *out = *values;
        return 0;
    } catch (const std::exception&) {
        return kFailure;
    }
}

// Must be used for the strings CopyOut made, so that the same runtime allocates and frees them.
// Null does nothing.
ZY_EXPORT void FreeImportString(char* text) {
    std::free(text);
}
