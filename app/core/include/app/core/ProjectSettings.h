#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/core/DisplayMarks.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserCalibData.h"

#include <cstdint>

namespace zy {

class Archive;

// The one settings record of an open project; its body is the whole project file (".pzy").
struct ProjectSettings {
    static constexpr std::int32_t kWrittenVersion = 1100000;

    std::int32_t changed = 0;                   // set by MarkSettingsModified; not stored
    std::int32_t bodyVersion = kWrittenVersion; // after reading, the version found
    MeasureCondition measureCondition;
    EvaluationCondition evaluationCondition;
    UserCalibData userCalibration;
    ColorGamutSet colorGamuts;
    DisplayMarks display;
};

// Writes the body when the archive stores, else reads it (ReadProjectSettings).
void SerializeProjectSettings(Archive& ar, ProjectSettings* settings);

// Writes the body: version 1100000 and every field, the gated ones included. A record that its
// reader would refuse raises FileException and nothing is written.
void WriteProjectSettings(Archive& ar, const ProjectSettings& settings);

// Reads a whole body. The record changes only when every block was read; a refused version or
// value raises FileException, an early end ArchiveException, and the record stays as it was.
void ReadProjectSettings(Archive& ar, ProjectSettings* settings);

// Empties every list and 8-bit text the record owns; count fields, names and scalars stay.
void ClearProjectSettingsLists(ProjectSettings* settings);

// Every field of the body to its default; the changed flag, the data-set text and preference
// word 2 stay as they are.
void ResetProjectSettings(ProjectSettings* settings);

} // namespace zy
