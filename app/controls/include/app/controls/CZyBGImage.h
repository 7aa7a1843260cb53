#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <vector>

namespace zy {

// The background that dialogs paint behind their controls: a header band and a body, both tiled at
// the header picture's size.
class CZyBGImage {
public:
    struct Tile {
        int picture; // 0 header, 1 body
        int x, y, width, height;
        bool operator==(const Tile&) const = default;
    };

    // 0 = none. Returns 1 in every case.
    int LoadImages(unsigned headerId, unsigned bodyId);
    // Paints nothing without a header picture. All copies are opaque.
    void Draw(const wxRect& rect, wxDC& dc) const;

    int TileWidth() const { return m_tileWidth; }
    int TileHeight() const { return m_tileHeight; }

    // The copies Draw makes, relative to the rectangle's origin.
    static std::vector<Tile> Tiles(int width, int height, int tileWidth, int tileHeight);

private:
    wxImage m_images[2];
    wxBitmap m_bitmaps[2];
    bool m_loaded[2] = {false, false};
    int m_tileWidth = 0;
    int m_tileHeight = 0;
};

} // namespace zy
