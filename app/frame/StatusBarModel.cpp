/*
 * Works out what a status bar displays: pane widths shared out of the client width, text shortened
 * at its front until it fits, and progress positions handed to the bar.
 */
#include "app/frame/StatusBarModel.h"

#include <algorithm>
#include <initializer_list>

namespace zy {

std::array<int, StatusPaneCount> StatusPaneWidths(unsigned clientWidth,
                                                  const std::array<int, StatusPaneCount>& textNeed) {
    // With a client width of 1200, w6 is 200 and w12 is 100, giving 200, 200, 100, 300, 200 and
    // 200. Integer division can leave a few pixels over.
    const int w6 = static_cast<int>(clientWidth / 6);
    const int w12 = w6 / 2;
    std::array<int, StatusPaneCount> widths = {w6, w6, w12, w6 + w12, w6, w6};
    const auto take = [&](int pane, std::initializer_list<int> givers) {
        int missing = textNeed[std::size_t(pane)] - widths[std::size_t(pane)];
        for (int giver : givers) {
            // No giver drops below w12, and pane 3 also keeps the width of its own text.
            const int floor = giver == 3 ? std::max(w12, textNeed[3]) : w12;
            const int taken = std::clamp(missing, 0, std::max(0, widths[std::size_t(giver)] - floor));
            widths[std::size_t(giver)] -= taken;
            widths[std::size_t(pane)] += taken;
            missing -= taken;
        }
    };
    // Earlier panes in this list are served first, and pane 1 gives before pane 3. Widths only
    // move between panes, so their sum stays the same and a pane may remain too narrow.
    for (int pane : {2, 4, 5})
        take(pane, {1, 3});
    take(3, {1});
    return widths;
}

std::string ElideFromStart(const std::string& text, int width,
                           const std::function<int(const std::string&)>& measure) {
    if (measure(text) <= width) return text;
    static const std::string ellipsis = "\u2026";
    std::size_t start = 0;
    while (start < text.size()) {
        // The next character's start: UTF-8 continuation bytes are 10xxxxxx.
        do
            ++start;
        while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
        const std::string shown = ellipsis + text.substr(start);
        if (measure(shown) <= width) return shown;
    }
    // Returned even when the ellipsis alone is wider than the width.
    return ellipsis;
}

void ProgressPosition::Set(int position) {
    // 120 empties the bar but leaves it shown or hidden as it was, and skips the pause; 0 hides
    // it.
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
