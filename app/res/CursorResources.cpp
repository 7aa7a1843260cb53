/*
 * Serves the generated cursor table, whole or by id. FindCursorPicture searches by halving, so the
 * table must be sorted by ascending id.
 */
#include "app/res/CursorResources.h"

#include <algorithm>

namespace zy {

// Written by zy-cursorgen.
extern const CursorPicture kCursorTable[];
extern const std::size_t kCursorCount;

std::span<const CursorPicture> AllCursorPictures() {
    return {kCursorTable, kCursorCount};
}

const CursorPicture* FindCursorPicture(unsigned id) {
    auto all = AllCursorPictures();
    auto it = std::lower_bound(all.begin(), all.end(), id,
                               [](const CursorPicture& c, unsigned key) { return c.id < key; });
    // lower_bound stops at the first id not below the key: looking for 7 among 5 and 9 stops at 9,
    // which must be refused.
    if (it == all.end() || it->id != id) return nullptr;
    return &*it;
}

} // namespace zy
