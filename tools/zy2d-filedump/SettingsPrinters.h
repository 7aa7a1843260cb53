#pragma once

#include "shared/archive/Archive.h"

#include <ostream>

namespace zy {
struct DisplayMarks;
struct EvaluationCondition;
struct MuraSettingsRecord;
struct ProjectSettings;
} // namespace zy

class DumpText;

// Printers of the evaluation condition, mura settings and project settings, and their file dumps.
void PrintEvaluationCondition(const zy::EvaluationCondition& condition, DumpText& text);
void PrintMuraSettings(const zy::MuraSettingsRecord& record, DumpText& text);
void PrintDisplayMarks(const zy::DisplayMarks& marks, DumpText& text);
void PrintProjectSettings(const zy::ProjectSettings& settings, DumpText& text);

void DumpEvaluationConditionFile(zy::Archive& ar, std::ostream& out);
void DumpMuraSettingsFile(zy::Archive& ar, std::ostream& out);
void DumpProjectFile(zy::Archive& ar, std::ostream& out);
