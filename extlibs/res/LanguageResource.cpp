// The exported functions of a language library over its generated data.

#include "extlibs/res/ResourceData.h"

#include <algorithm>

namespace {

// Binary search, so the entries must be in ascending id order. The count leaves out the closing
// entry of id 0, which would break that order.
template <typename Resource>
const Resource* Find(const Resource* begin, std::int32_t count, std::int32_t id) {
    const Resource* end = begin + count;
    const Resource* it =
        std::lower_bound(begin, end, id, [](const Resource& r, std::int32_t value) { return r.id < value; });
    // lower_bound stops at the first id not below the one asked for: with ids 10 and 30, asking
    // for 20 lands on 30, so equality is tested too.
    return it != end && it->id == id ? it : nullptr;
}

} // namespace

extern "C" {

int32_t ZyRes_GetInterfaceVersion(void) {
    return ZYRES_INTERFACE_VERSION;
}

int32_t ZyRes_GetLanguage(void) {
    return zy::res::kLanguage;
}

const char* ZyRes_GetString(int32_t id) {
    const zy::res::StringResource* found = Find(zy::res::kStrings, zy::res::kStringCount, id);
    return found != nullptr ? found->text : nullptr;
}

const ZyResMenuEntry* ZyRes_GetMenu(int32_t id, int32_t* count) {
    const zy::res::MenuResource* found = Find(zy::res::kMenus, zy::res::kMenuCount, id);
    // An unknown id sets the count to 0, so a loop over the count never touches the null result.
    if (count != nullptr) *count = found != nullptr ? found->count : 0;
    return found != nullptr ? found->entries : nullptr;
}

} // extern "C"
