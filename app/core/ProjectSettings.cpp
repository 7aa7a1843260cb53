#include "app/core/ProjectSettings.h"

#include "app/core/FileException.h"
#include "app/core/RecordHelpers.h"
#include "shared/archive/Archive.h"

#include <string>
#include <utility>

namespace zy {

void WriteProjectSettings(Archive& ar, const ProjectSettings& s) {
    // The records' own operations take non-const records also for storing; they only read them.
    MeasureCondition measure = s.measureCondition;
    EvaluationCondition evaluation = s.evaluationCondition;
    UserCalibData calibration = s.userCalibration;
    ColorGamutSet gamuts = s.colorGamuts;
    // Written apart and appended whole: a refused record leaves nothing in the archive.
    Archive body = Archive::ForStoring();
    body.WriteInt32(ProjectSettings::kWrittenVersion);
    SerializeMeasureCondition(&measure, body);
    SerializeEvaluationCondition(body, evaluation);
    SerializeUserCalibData(&calibration, body);
    SerializeColorGamutList(body, &gamuts);
    WriteDisplayMarks(body, s.display);
    ar.WriteBytes(body.Bytes());
}

void SerializeProjectSettings(Archive& ar, ProjectSettings* settings) {
    if (!settings) {
        return;
    }
    if (ar.IsStoring()) {
        WriteProjectSettings(ar, *settings);
    } else {
        ReadProjectSettings(ar, settings);
    }
}

void ReadProjectSettings(Archive& ar, ProjectSettings* settings) {
    if (!settings) {
        return;
    }
    // Every field of the body is either read or set to its default by the reader, so a fresh
    // record with empty lists takes the body; only a complete body replaces the caller's record.
    ProjectSettings read;
    ClearProjectSettingsLists(&read);
    read.changed = settings->changed;
    read.bodyVersion = ar.ReadInt32();
    if (read.bodyVersion != 0 && read.bodyVersion < 1000000) {
        throw FileException("project settings version refused: " + std::to_string(read.bodyVersion));
    }
    SerializeMeasureCondition(&read.measureCondition, ar);
    SerializeEvaluationCondition(ar, read.evaluationCondition);
    SerializeUserCalibData(&read.userCalibration, ar);
    SerializeColorGamutList(ar, &read.colorGamuts);
    ReadDisplayMarks(ar, read.display, read.bodyVersion);
    *settings = std::move(read);
}

void ClearProjectSettingsLists(ProjectSettings* settings) {
    if (!settings) {
        return;
    }
    settings->colorGamuts.gamuts.clear();
    ClearDisplayMarksLists(settings->display);
    ClearEvaluationCondition(settings->evaluationCondition);
}

void ResetProjectSettings(ProjectSettings* settings) {
    if (!settings) {
        return;
    }
    settings->bodyVersion = ProjectSettings::kWrittenVersion;
    settings->measureCondition = MeasureCondition{};
    settings->evaluationCondition.formatVersion = EvaluationCondition::kCurrentVersion;
    ResetEvaluationCondition(settings->evaluationCondition);
    ResetUserCalibData(&settings->userCalibration);
    ClearColorGamutSet(&settings->colorGamuts);
    ResetDisplayMarks(settings->display);
}

} // namespace zy
