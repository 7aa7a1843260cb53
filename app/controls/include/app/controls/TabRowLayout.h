#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

namespace zy {

// The tab row of the settings dialogs' tab control, without a window: tabs side by side as wide as
// their captions, the current one raised by two pixels and joined to the page below.
class TabRowLayout {
public:
    static constexpr int kPadding = 10;
    static constexpr int kMinWidth = 40;
    static constexpr int kRaise = 2;
    static constexpr std::size_t kMaxCaption = 255;

    // textWidths: each caption's width; lineHeight: the font's line height.
    TabRowLayout(const std::vector<int>& textWidths, int lineHeight);

    int RowHeight() const { return m_rowHeight; }
    // Tab i's rectangle; the current tab's is larger by the raise at the top and sides.
    wxRect TabRect(int i, int selection) const;
    int HitTest(const wxPoint& point, int selection) const;
    // Where the caption's top goes inside its tab: centred for the current tab, else at the bottom.
    int CaptionTop(int i, int selection, int textHeight) const;

    // A caption longer than 255 characters is cut to 255.
    static wxString Caption(const wxString& text) { return text.Left(kMaxCaption); }

private:
    std::vector<int> m_lefts, m_widths;
    int m_rowHeight;
};

} // namespace zy
