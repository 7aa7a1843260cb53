#pragma once

#include "shared/archive/Archive.h"

#include <ostream>

namespace zy {
struct ColorGamutSet;
struct MeasureCondition;
struct UserCalibData;
} // namespace zy

class DumpText;

// Printers of the records (usable inside other formats' dumps too) and the file dumps that
// read one record with the program's reader and print it.
void PrintMeasureCondition(const zy::MeasureCondition& condition, DumpText& text);
void PrintUserCalibData(const zy::UserCalibData& data, DumpText& text);
void PrintColorGamutSet(const zy::ColorGamutSet& set, DumpText& text);

void DumpMeasureConditionFile(zy::Archive& ar, std::ostream& out);
void DumpUserCalibDataFile(zy::Archive& ar, std::ostream& out);
void DumpColorGamutSetFile(zy::Archive& ar, std::ostream& out);
