/*
 * Calls an import library, loaded at run time, through functions looked up by name. Each call
 * tests its lookup first and falls back to a neutral result when the function is not there. Text
 * crosses the boundary as UTF-8, and strings the library hands out are copied and then given back
 * to it for release. Conditions travel in plain structs that are copied field by field into the
 * program's own records.
 */
#include "app/core/FileImportLibrary.h"

#include "app/core/EvaluationCondition.h"
#include "app/core/MeasureCondition.h"
#include "platform/ProgramFolder.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <algorithm>

namespace zy {

int FileImportLibrary::Load() {
    return LoadFrom(zy::platform::ProgramFolder());
}

int FileImportLibrary::LoadFrom(const std::filesystem::path& folder) {
    return m_library.LoadPath(folder / kFileName) ? Loaded : NotLoaded;
}

// Takes over a string from the library. The copy has to come first, because the release ends the
// life of the text; it goes through the library's own function, as the memory was not allocated
// here. Null gives an empty string.
std::u16string FileImportLibrary::TakeText(char* text) const {
    if (text == nullptr) return {};
    std::u16string copy = ArchiveTextCodec::FromUtf8(text);
    if (auto release = Entry<FreeImportString_Fn>("FreeImportString")) release(text);
    return copy;
}

// Takes one step through entryList: the library reports how many characters it used, and these are
// removed from the front, so repeated calls work along the list. If 12 of 30 characters are used,
// entry receives those 12 and 18 remain.
std::int32_t FileImportLibrary::ProcessLegacyProjectFile(std::string& entryList,
                                                         const std::filesystem::path& folder, float* xyz,
                                                         std::u16string& dataName, std::string* entry) const {
    if (entry != nullptr) entry->clear();
    auto process = Entry<ProcessLegacyProjectFile_Fn>("ProcessLegacyProjectFile");
    // The list does not shrink in this case, so a caller that loops until it is empty must also
    // stop on a result of 0.
    if (process == nullptr) return 0;
    std::size_t consumed = 0;
    char* name = nullptr;
    const std::int32_t result =
        process(entryList.data(), entryList.size(), &consumed, folder.c_str(), xyz, &name);
    consumed = std::min(consumed, entryList.size());
    // Must run before the erase, which removes these characters from the list.
    if (entry != nullptr) entry->assign(entryList, 0, consumed);
    entryList.erase(0, consumed);
    // Without a name from the library, dataName keeps the value it had.
    if (name != nullptr) dataName = TakeText(name);
    return result;
}

// The fallback of 0 looks the same to the caller as a 0 returned by the library.
std::int32_t FileImportLibrary::GetCalibrationType() const {
    auto get = Entry<GetCalibrationType_Fn>("GetCalibrationType");
    return get == nullptr ? 0 : get();
}

std::u16string FileImportLibrary::GetLegacyImportDate() const {
    auto get = Entry<GetImportDate_Fn>("GetImportDate");
    return get == nullptr ? std::u16string() : TakeText(get());
}

std::u16string FileImportLibrary::GetLegacyShutterSpeed() const {
    auto get = Entry<GetShutterSpeed_Fn>("GetShutterSpeed");
    return get == nullptr ? std::u16string() : TakeText(get());
}

std::int32_t FileImportLibrary::CheckResolution() const {
    auto check = Entry<CheckResolution_Fn>("CheckResolution");
    return check == nullptr ? 0 : check();
}

// Replaces the automatic area, ranges, spots and settings with the library's. A false result means
// the condition was not touched; on success the row and column counts, range mode and layout kind
// still keep their values.
bool FileImportLibrary::ChangeEvaluationCondition(EvaluationCondition& condition) const {
    auto change = Entry<ChangeEvaluationCondition_Fn>("ChangeEvaluationCondition");
    if (change == nullptr) return false;
    // Zeroed so that changed reads as 0 if the library leaves the struct alone.
    ImportEvaluation in{};
    change(&in);
    if (in.changed == 0) return false;
    EvalRangeDef& ranges = condition.rangeDef;
    ranges.autoArea = {static_cast<std::int16_t>(in.autoArea[0]), static_cast<std::int16_t>(in.autoArea[1]),
                       static_cast<std::int16_t>(in.autoArea[2]), static_cast<std::int16_t>(in.autoArea[3])};
    ranges.ranges = {
        tagEvalRangeRect{static_cast<std::int16_t>(in.range[0]), static_cast<std::int16_t>(in.range[1]),
                         static_cast<std::int16_t>(in.range[2]), static_cast<std::int16_t>(in.range[3])}};
    // The import supplies a single range, which is also why one settings list is pushed at the
    // end.
    ranges.rangeCount = 1;
    SpotLayoutDef& layout = condition.spotLayout;
    layout.spotCount = static_cast<std::int16_t>(in.spotCount);
    layout.spots.clear();
    condition.advancedSettings.clear();
    tagSpotAdvanceSettingEval_define settings;
    for (std::int32_t i = 0; i < in.shapeCount; ++i) {
        const ImportSpotShape& s = in.spots[i];
        tagSpotData_define spot;
        spot.shape = s.shape;
        spot.spotFlag = s.spotFlag;
        // The coordinates arrive as a flat run of x, y pairs: vertex 2 is found at indexes 4 and
        // 5.
        spot.vertexCount = static_cast<std::int16_t>(s.vertexCount);
        for (std::int32_t v = 0; v < s.vertexCount; ++v)
            spot.vertices.push_back(tagPoint{s.vertices[2 * v], s.vertices[2 * v + 1]});
        layout.spots.push_back(std::move(spot));

        tagSpotAdvanceSettingSpot_define r;
        r.invalidPixelOn = s.invalidPixelOn;
        r.invalidPixelPlane = s.invalidPixelPlane;
        r.thresholdPercent = s.thresholdPercent;
        r.userCalibrationOn = s.userCalibrationOn;
        r.userCalib.version = s.userCalibVersion;
        r.userCalib.name.clear();
        r.userCalib.type = s.userCalibType;
        // The 24 values in the record's stored order: per colour the measured triple, then the
        // reference one.
        UserCalibData::Triple* triples[] = {&r.userCalib.white.measured, &r.userCalib.white.reference,
                                            &r.userCalib.red.measured,   &r.userCalib.red.reference,
                                            &r.userCalib.green.measured, &r.userCalib.green.reference,
                                            &r.userCalib.blue.measured,  &r.userCalib.blue.reference};
        // Triple t starts at value 3 * t, so t = 5, the green reference, takes values 15 to 17.
        // The order of the pointers above therefore decides where each value lands.
        for (int t = 0; t < 8; ++t)
            *triples[t] = {s.userCalibValues[3 * t], s.userCalibValues[3 * t + 1],
                           s.userCalibValues[3 * t + 2]};
        settings.spots.push_back(r);
    }
    condition.advancedSettings.push_back(std::move(settings));
    return true;
}

void FileImportLibrary::ChangeMeasurementCondition(MeasureCondition& condition, float& value) const {
    // Set before the lookup so that the caller gets 0 even when the function is not found; the
    // condition is left as it was then.
    value = 0.0f;
    auto change = Entry<ChangeMeasurementCondition_Fn>("ChangeMeasurementCondition");
    if (change == nullptr) return;
    // The lens is the one field handed in. The others start at zero and are all copied back, so a
    // field the library does not set becomes zero in the condition.
    ImportMeasureFields f{};
    f.lens = condition.lens;
    change(&f, &value);
    condition.lens = f.lens;
    // Several fields have different names on the two sides, such as subSetting and focusIndex or
    // satValue and accumulation, so pair them by this list and not by name.
    condition.focusIndex = f.subSetting;
    condition.exposureMode = f.exposureMode;
    condition.syncMode = f.syncFlag;
    condition.syncFrequency = f.syncFrequency;
    condition.exposureRow = f.exposureRow;
    condition.accumulation = f.satValue;
    condition.areaLeft = f.areaLeft;
    condition.areaTop = f.areaTop;
    condition.areaRight = f.areaRight;
    condition.areaBottom = f.areaBottom;
    condition.correctionMode = f.smearMode;
    condition.singleFilter = f.filterPairFlag;
    condition.filterPair = f.filterPair;
    condition.userCalibration = f.userCalibFlag;
}

std::int32_t FileImportLibrary::ImportCsvPlane(const std::filesystem::path& path, float* plane,
                                               const std::u16string& underText,
                                               const std::u16string& overText,
                                               const std::u16string& errorText, std::int32_t& size) const {
    auto read = Entry<ProcessCSVDataFile_Fn>("ProcessCSVDataFile");
    // Uses -1 here, unlike the 0 of the other calls; plane and size are left unchanged.
    if (read == nullptr) return -1;
    // The converted texts are temporaries that live until the call returns, so their pointers hold
    // for the length of the call and no longer.
    return read(path.c_str(), plane, ArchiveTextCodec::ToUtf8(underText).c_str(),
                ArchiveTextCodec::ToUtf8(overText).c_str(), ArchiveTextCodec::ToUtf8(errorText).c_str(),
                &size);
}

std::int32_t FileImportLibrary::ReadLegacyMctValues(const std::filesystem::path& folder,
                                                    LegacyMctValues& values) const {
    auto read = Entry<ProcessLegacyProjectMCTFile_Fn>("ProcessLegacyProjectMCTFile");
    // When the function is not found the result is 0 and values keeps what the caller put there.
    return read == nullptr ? 0 : read(folder.c_str(), &values);
}

} // namespace zy
