#pragma once

#include "shared/archive/Archive.h"

#include <ostream>

// Files of the older program that the import reads, as the import library reads them: the ".mcl"
// list, a ".mcp" measurement, the ".mct" description, and CSV matrices.
void DumpLegacyList(zy::Archive& ar, std::ostream& out);
void DumpLegacyProject(zy::Archive& ar, std::ostream& out);
void DumpLegacyDescription(zy::Archive& ar, std::ostream& out);
void DumpCsvMatrix(zy::Archive& ar, std::ostream& out);
