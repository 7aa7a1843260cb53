/*
 * Steps an index through a list of paths and drops the ones that no longer exist.
 */
#include "app/mura/MuraDataList.h"

#include <algorithm>

namespace zy {

bool MuraDataList::Previous(const Exists& exists, const Missing& missing) {
    m_current = std::max(m_current - 1, 0);
    return Settle(true, exists, missing);
}

bool MuraDataList::Next(const Exists& exists, const Missing& missing) {
    // On an empty list size - 1 is -1, so the inner max keeps the index at 0.
    m_current = std::min(m_current + 1, std::max(static_cast<int>(m_paths.size()) - 1, 0));
    return Settle(false, exists, missing);
}

bool MuraDataList::Settle(bool backwards, const Exists& exists, const Missing& missing) {
    while (!m_paths.empty()) {
        const auto& path = m_paths[static_cast<std::size_t>(m_current)];
        if (exists(path)) return true;
        missing(path);
        // With A, B, C at index 1 and B gone, going back lands on A at 0, while going forward
        // stays at 1, which is now C.
        m_paths.erase(m_paths.begin() + m_current);
        if (m_paths.empty()) break;
        // back: one further back; forward: the entry that followed, or the new last one
        if (backwards)
            m_current = std::max(m_current - 1, 0);
        else
            m_current = std::min(m_current, static_cast<int>(m_paths.size()) - 1);
    }
    m_current = 0;
    return true;
}

} // namespace zy
