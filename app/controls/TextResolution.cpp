/*
 * Reads the text resolution from a window's Pango context and widens captioned buttons to match,
 * with 96 as the floor.
 */
#include "app/controls/TextResolution.h"

#include <pango/pangocairo.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace zy {

int TextDpi(wxWindow* window) {
    if (window == nullptr) return 96;
    PangoContext* context = window->GTKGetPangoDefaultContext();
    const double resolution = context != nullptr ? pango_cairo_context_get_resolution(context) : -1.0;
    // Written as a negation so that NaN is caught too.
    if (!(resolution > 0.0)) return 96; // unset: the font map's 96
    return std::max(96, static_cast<int>(std::lround(resolution)));
}

int CaptionedButtonWidth(wxWindow* window, const wxString& caption, int width96) {
    return CaptionedButtonWidth(window->GetTextExtent(caption).x, width96, TextDpi(window));
}

int CaptionedButtonWidth(int captionWidth, int width96, int dpi) {
    const int need = captionWidth + 24;
    if (need <= width96) return width96;
    // A caption of 100 with width96 90 at 144 dpi needs 124 and gets 135.
    return std::max(need, width96 * std::max(96, dpi) / 96);
}

} // namespace zy
