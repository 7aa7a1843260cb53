/*
 * Builds a horizontal row of picture buttons from a table and remembers where each one stands, so
 * that the whole row can later be moved to any origin. Build creates the buttons as children of
 * the page, left to right, and works out how far down the content below may start. Place then
 * shifts buttons and separators together, and Button finds one by its id.
 */
#include "app/measure/window/LiveImageToolRow.h"

#include "app/controls/CZyButton.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/core/DpiScale.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>

namespace zy {

namespace {

constexpr int kToolRowMargin = 8;
const wxColour kSeparatorGrey(153, 153, 153);

// A button's four pictures (normal, pressed, hover, disabled) and its tooltip.
struct ToolLook {
    unsigned normal, pressed, hover, disabled, tip;
};

wxString RowToolTip(const TextSource* texts, unsigned id) {
    if (texts)
        if (auto text = texts->String(id)) return wxString::FromUTF8(*text);
    return {};
}

} // namespace

void LiveImageToolRow::Build(wxWindow* page, const TextSource* texts, const Ids& ids) {
    struct Entry {
        int id;
        ToolLook look;
        bool separatorAfter;
    };
    // Table order is screen order and also the order of Buttons(), which pages hand on as a plain
    // array. The picture numbers are listed as normal, pressed, hover, disabled, which is not
    // their numeric order.
    const Entry entries[] = {
        {ids.ownTool, {3113, 3115, 3114, 3112, ids.ownTip}, false},
        {ids.grid, {3097, 3099, 3098, 3096, res::IDS_TIP_GRID}, true},
        {ids.zoomIn, {3137, 3139, 3138, 3136, res::IDS_TIP_ZOOM_IN}, false},
        {ids.zoomOut, {3141, 3143, 3142, 3140, res::IDS_TIP_ZOOM_OUT}, false},
        {ids.whole, {3089, 3091, 3090, 3088, res::IDS_TIP_ZOOM_100}, false},
        {ids.pan, {3105, 3107, 3106, 3104, res::IDS_TIP_PAN}, ids.resetArea != 0},
        {ids.resetArea, {3085, 3087, 3086, 3084, 530}, false},
    };
    const int textDpi = TextDpi(page);
    int x = kToolRowMargin;
    for (const Entry& entry : entries) {
        // An id of 0 leaves the button out and closes the gap. Without a reset button, pan is last
        // and gets no separator.
        if (entry.id == 0) continue;
        auto* button = new CZyButton(page, entry.id, wxPoint(x, kToolRowMargin));
        button->LoadImages(entry.look.normal, entry.look.pressed, entry.look.hover, entry.look.disabled,
                           false);
        button->ScalePictures(textDpi);
        // The tallest button decides where the content below begins.
        m_viewTop = std::max(m_viewTop, kToolRowMargin + button->GetSize().y + ScaleByDpi(10, textDpi));
        if (const wxString tip = RowToolTip(texts, entry.look.tip); !tip.empty()) button->SetToolTip(tip);
        m_buttons[m_count++] = button;
        m_places.emplace_back(button, button->GetPosition());
        // GetRight() is the last pixel inside the button, so one more puts the next button
        // directly beside it.
        x = button->GetRect().GetRight() + 1;
        if (entry.separatorAfter) {
            // etched: a grey line between the groups
            auto* separator =
                new wxWindow(page, wxID_ANY, wxPoint(x + 2, kToolRowMargin), wxSize(1, button->GetSize().y));
            separator->SetBackgroundColour(kSeparatorGrey);
            m_places.emplace_back(separator, separator->GetPosition());
            // Two pixels of gap, the line and one more pixel: with x at 100 the line stands at 102
            // and the next button starts at 104.
            x += 2 + 1 + 1;
        }
    }
}

void LiveImageToolRow::Place(const wxPoint& origin) {
    // Positions are computed from the stored ones, not the current ones, so repeated layouts do
    // not add up.
    for (const auto& [window, at] : m_places)
        window->Move(origin + at);
}

CZyButton* LiveImageToolRow::Button(int id) const {
    for (CZyButton* button : Buttons())
        if (button->GetId() == id) return button;
    // Reached for ids that were left out of the row; callers must be ready for null.
    return nullptr;
}

} // namespace zy
