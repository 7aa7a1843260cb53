#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <vector>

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

    int TileWidth() const { return tileWidth_; }
    int TileHeight() const { return tileHeight_; }

    // The copies Draw makes, relative to the rectangle's origin.
    static std::vector<Tile> Tiles(int width, int height, int tileWidth, int tileHeight);

private:
    wxImage images_[2];
    wxBitmap bitmaps_[2];
    bool loaded_[2] = {false, false};
    int tileWidth_ = 0;
    int tileHeight_ = 0;
};
