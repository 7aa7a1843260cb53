#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

namespace zy {

// Placement of a list header's caption inside its item: the horizontal alignment rule, vertical
// centring and the cut of a caption too wide for its item.
class HeaderCaptionLayout {
public:
    enum Alignment : int { Left = 0, Right = 1, Centred = 2 };
    using Measure = std::function<int(const wxString&)>;

    // Top-left corner of a caption of textSize in item; a centred caption never starts closer than
    // 2 pixels to the item's left edge.
    static wxPoint CaptionOrigin(const wxRect& item, const wxSize& textSize, int alignment);

    // The caption cut at a word boundary with "..." so that it measures at most maxWidth; a first
    // word that does not fit is cut inside.
    static wxString WordEllipsis(const wxString& caption, int maxWidth, const Measure& measure);
    // The caption cut after any character with "...".
    static wxString EndEllipsis(const wxString& caption, int maxWidth, const Measure& measure);
};

} // namespace zy
