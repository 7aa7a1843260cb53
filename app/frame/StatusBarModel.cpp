#include "app/frame/StatusBarModel.h"

namespace zy {

std::array<int, StatusPaneCount> StatusPaneWidths(unsigned clientWidth) {
    const int w6 = static_cast<int>(clientWidth / 6);
    const int w12 = w6 / 2;
    return {w6, w6, w12, w6 + w12, w6, w6};
}

void ProgressPosition::Set(int position) {
    if (position == 120) {
        m_bar.SetPosition(0);
        return;
    }
    const bool shown = position != 0;
    if (m_bar.IsShown() != shown) m_bar.SetShown(shown);
    m_bar.SetPosition(position);
    if (m_sleep) m_sleep(200);
}

} // namespace zy
