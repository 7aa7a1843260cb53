/*
 * Turns an evaluation range into a trim on the 980 pixel image and writes a trim as text.
 */
#include "app/mura/MuraTrimProposal.h"

#include <cstdio>

namespace zy {

MuraTrimRect ProposeMuraTrim(const tagEvalRangeRect& first, std::int16_t rangeMode, int dataSize) {
    MuraTrimRect t{first.left, first.top, first.right, first.bottom};
    if (rangeMode != 0 && dataSize != 980 && dataSize > 0) {
        // Whole-number division: data of 490 gives a factor of 2, so an edge at 100 moves to 200.
        const int factor = 980 / dataSize;
        t = {t.left * factor, t.top * factor, t.right * factor, t.bottom * factor};
    }
    // The edges are inclusive, hence the + 1: 10 to 109 is 100 wide and stays, 10 to 108 is 99 and
    // gives way to the full image.
    if (t.right - t.left + 1 < 100 || t.bottom - t.top + 1 < 100) t = {0, 0, 979, 979};
    return t;
}

std::string MuraTrimText(const MuraTrimRect& t, const std::string& widthLabel,
                         const std::string& heightLabel) {
    char text[256];
    std::snprintf(text, sizeof text, "(%03d,%03d) (%03d,%03d)\n%s - %d %s - %d", t.left, t.top, t.right,
                  t.bottom, widthLabel.c_str(), t.right - t.left + 1, heightLabel.c_str(),
                  t.bottom - t.top + 1);
    return text;
}

} // namespace zy
