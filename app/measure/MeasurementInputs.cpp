/*
 * Loads the two files that a measure condition can name, a user calibration and an evaluation
 * condition, into the matching parts of the project settings. Both loaders take the same path: a
 * zero flag means there is nothing to load, otherwise the file is checked, read whole up to a size
 * limit and deserialized from memory. An empty result means success, while a Failure carries the
 * message, the file and a command for the caller.
 */
#include "app/measure/MeasurementInputs.h"

#include "app/core/EvaluationCondition.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <filesystem>
#include <stdexcept>

namespace zy {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::optional<MeasurementInputs::Failure> MeasurementInputs::LoadUserCalibration(ProjectSettings& settings,
                                                                                 bool& gamutList) {
    MeasureCondition& condition = settings.measureCondition;
    if (condition.userCalibration == 0) return std::nullopt;
    const std::string file = ArchiveTextCodec::ToUtf8(condition.userCalibrationFile);
    // Flag, name and data are reset together, so a second call returns at the zero flag instead of
    // failing again. The name was copied into file beforehand, so the Failure can still report it.
    auto fail = [&](int stringId, bool clearGamuts) {
        condition.userCalibrationFile.clear();
        condition.userCalibration = 0;
        ResetUserCalibData(&settings.userCalibration);
        if (clearGamuts) ClearColorGamutSet(&settings.colorGamuts);
        return Failure{stringId, file, kCalibrationErrorCommand};
    };
    // A missing file leaves the colour gamuts as they were; the later failures clear them, since
    // loading may have filled them in part.
    if (!Exists(file)) return fail(res::IDS_FILE_MISSING, false);
    try {
        std::vector<std::byte> bytes;
        std::error_code ec;
        const bool gamut = EndsWith(file, ".ccl");
        if (!platform::ReadWholeFile(file, gamut ? kColorGamutFileMaxBytes : kSettingsFileMaxBytes, bytes,
                                     ec))
            return fail(res::IDS_FILE_UNREADABLE, true);
        Archive ar = Archive::ForLoading(std::move(bytes));
        if (gamut) {
            ClearColorGamutSet(&settings.colorGamuts);
            // The flag is only raised here, so the caller has to initialise it.
            gamutList = true;
            SerializeColorGamutList(ar, &settings.colorGamuts);
            // The gamut reader fills only the gamut set, so the calibration's type is set
            // separately.
            settings.userCalibration.type = 4;
        } else {
            SerializeUserCalibData(&settings.userCalibration, ar);
        }
    } catch (const std::exception&) {
        return fail(res::IDS_FILE_UNREADABLE, true);
    }
    return std::nullopt;
}

std::optional<MeasurementInputs::Failure>
MeasurementInputs::LoadEvaluationCondition(ProjectSettings& settings) {
    MeasureCondition& condition = settings.measureCondition;
    if (condition.conditionWord == 0) return std::nullopt;
    const std::string file = ArchiveTextCodec::ToUtf8(condition.conditionText);
    auto fail = [&](int stringId) {
        condition.conditionText.clear();
        condition.conditionWord = 0;
        ResetEvaluationCondition(settings.evaluationCondition);
        return Failure{stringId, file, kDataExistsCommand};
    };
    if (!Exists(file)) return fail(res::IDS_FILE_MISSING);
    try {
        std::vector<std::byte> bytes;
        std::error_code ec;
        if (!platform::ReadWholeFile(file, kEvaluationFileMaxBytes, bytes, ec))
            return fail(res::IDS_FILE_UNREADABLE);
        Archive ar = Archive::ForLoading(std::move(bytes));
        SerializeEvaluationCondition(ar, settings.evaluationCondition);
    } catch (const std::exception&) {
        // An exception can come after part of the data was read; the reset in fail discards that
        // part.
        return fail(res::IDS_FILE_UNREADABLE);
    }
    return std::nullopt;
}

} // namespace zy
