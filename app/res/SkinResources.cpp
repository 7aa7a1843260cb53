/*
 * A binary search over the generated table finds a picture by its id, so the table has to stay
 * sorted by id.
 */
#include "app/res/SkinResources.h"

#include <algorithm>

namespace zy {

// Written by zy-skingen.
extern const PngResource kSkinTable[];
extern const std::size_t kSkinCount;

std::span<const PngResource> AllPngResources() {
    return {kSkinTable, kSkinCount};
}

const PngResource* FindPngResource(unsigned id) {
    auto all = AllPngResources();
    auto it = std::lower_bound(all.begin(), all.end(), id,
                               [](const PngResource& r, unsigned key) { return r.id < key; });
    // An absent id lands on the next higher entry or on the end.
    if (it == all.end() || it->id != id) return nullptr;
    return &*it;
}

} // namespace zy
