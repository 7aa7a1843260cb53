/*
 * Places a header caption in its cell and shortens it to a given width. Text widths come from the
 * caller's measure function, so no drawing context is needed here.
 */
#include "app/controls/HeaderCaptionLayout.h"

#include <algorithm>

namespace zy {

namespace {
const wxString kEllipsis = "...";
} // namespace

wxPoint HeaderCaptionLayout::CaptionOrigin(const wxRect& item, const wxSize& textSize, int alignment) {
    const int left = item.x, right = item.x + item.width;
    int x = left + 2;
    // A centred caption wider than its cell starts at the left margin: cell 40 and text 50 give
    // -5, raised to 2.
    if (alignment == Centred)
        x = left + std::max((right - left - textSize.x) / 2, 2);
    else if (alignment == Right)
        x = right - textSize.x - 2;
    const int y = item.y + (item.height - textSize.y) / 2;
    return {x, y};
}

wxString HeaderCaptionLayout::EndEllipsis(const wxString& caption, int maxWidth, const Measure& measure) {
    if (measure(caption) <= maxWidth) return caption;
    // The longest cut is tried first, down to the ellipsis alone, which is returned even where it
    // does not fit.
    for (size_t n = caption.length(); n-- > 0;) {
        wxString cut = caption.Left(n) + kEllipsis;
        if (measure(cut) <= maxWidth) return cut;
    }
    return kEllipsis;
}

wxString HeaderCaptionLayout::WordEllipsis(const wxString& caption, int maxWidth, const Measure& measure) {
    if (measure(caption) <= maxWidth) return caption;
    // longest run of whole words that fits with the ellipsis
    for (size_t end = caption.length(); end-- > 0;) {
        if (caption[end] != ' ') continue;
        wxString head = caption.Left(end);
        head.Trim(true);
        if (head.empty()) break;
        wxString cut = head + kEllipsis;
        if (measure(cut) <= maxWidth) return cut;
    }
    // Not even the first word fits with the ellipsis, so it is cut by letters; a caption without
    // spaces comes here whole.
    return EndEllipsis(caption.BeforeFirst(' '), maxWidth, measure);
}

} // namespace zy
