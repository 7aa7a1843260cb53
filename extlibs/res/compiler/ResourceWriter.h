#pragma once

#include "extlibs/res/compiler/ResourceTables.h"

#include <string>
#include <vector>

namespace zy::res {

// The header of id constants that code uses ("extlibs/res/ResourceIds.h"), with a list of every id for tests.
std::string WriteIdHeader(const std::vector<ResourceId>& ids, const std::string& source);

// The C++ source of one language library's data (see ResourceData.h), strings and menus sorted by id.
std::string WriteLanguageSource(const std::vector<ResourceId>& ids, const LanguageTable& table,
                                const std::string& source);

} // namespace zy::res
