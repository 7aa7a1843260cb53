#pragma once

#include "shared/archive/Archive.h"

#include <ostream>

namespace zy {
struct DataRecord;
}

class DumpText;

// The measurement data file (".dzy"): its head, plane summaries and conditions.
void PrintDataRecord(const zy::DataRecord& record, DumpText& text);
void DumpDataFile(zy::Archive& ar, std::ostream& out);
