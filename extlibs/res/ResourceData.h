#pragma once

#include "extlibs/res/ZyLanguageResource.h"

#include <cstdint>

// The data of one language library, generated from its table by zyres-compile. Both arrays are sorted
// by id and end with an entry of id 0 that the counts leave out.
namespace zy::res {

struct StringResource {
    std::int32_t id;
    const char* text;
};

struct MenuResource {
    std::int32_t id;
    const ZyResMenuEntry* entries;
    std::int32_t count;
};

extern const std::int32_t kLanguage;
extern const StringResource kStrings[];
extern const std::int32_t kStringCount;
extern const MenuResource kMenus[];
extern const std::int32_t kMenuCount;

} // namespace zy::res
