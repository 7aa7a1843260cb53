#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

namespace zy {

class CZyButton;
class TextSource;

// The tool row above a measurement page's live image, from the page's top left corner: the page's
// own tool and the grid, an etched separator, zoom in, zoom out, whole image and pan, and where the
// page has one, another separator and the area reset. The pictures grow with the text resolution.
class LiveImageToolRow {
public:
    // The buttons' ids as the page's model numbers them, and the own tool's tooltip; resetArea 0: none.
    struct Ids {
        int ownTool = 0;
        unsigned ownTip = 0;
        int grid = 0;
        int zoomIn = 0;
        int zoomOut = 0;
        int whole = 0;
        int pan = 0;
        int resetArea = 0;
    };

    void Build(wxWindow* page, const TextSource* texts, const Ids& ids);

    // In row order: own tool, grid, zoom in, zoom out, whole image, pan (and the area reset).
    std::span<CZyButton* const> Buttons() const { return {m_buttons.data(), m_count}; }
    // The button of an id; null when the row has none.
    CZyButton* Button(int id) const;
    // Where the view below the row starts: 48 pixels, or lower where the pictures grew.
    int ViewTop() const { return m_viewTop; }
    // The row at its place in the page's contents whose top left lies at origin (a scrolled page).
    void Place(const wxPoint& origin);

private:
    // every button and separator at its place with the contents at the page's top left
    std::vector<std::pair<wxWindow*, wxPoint>> m_places;
    std::array<CZyButton*, 7> m_buttons{};
    std::size_t m_count = 0;
    int m_viewTop = 48;
};

} // namespace zy
