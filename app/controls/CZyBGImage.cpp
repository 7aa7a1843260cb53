#include "app/controls/CZyBGImage.h"

#include "app/controls/PngResource.h"

#include <wx/dcmemory.h>

#include <algorithm>

int CZyBGImage::LoadImages(unsigned headerId, unsigned bodyId) {
    const unsigned ids[2] = {headerId, bodyId};
    for (int i = 0; i < 2; ++i) {
        images_[i] = wxImage();
        bitmaps_[i] = wxBitmap();
        loaded_[i] = false;
        if (ids[i] == 0) continue;
        LoadPngResource(images_[i], ids[i], false);
        if (!images_[i].IsOk()) continue;
        // opaque copies: the alpha of a 32-bit picture is not used here
        wxImage opaque = images_[i].Copy();
        if (opaque.HasAlpha()) opaque.ClearAlpha();
        bitmaps_[i] = wxBitmap(opaque);
        loaded_[i] = bitmaps_[i].IsOk();
    }
    tileWidth_ = loaded_[0] ? images_[0].GetWidth() : 0;
    tileHeight_ = loaded_[0] ? images_[0].GetHeight() : 0;
    return 1;
}

std::vector<CZyBGImage::Tile> CZyBGImage::Tiles(int width, int height, int tileWidth, int tileHeight) {
    std::vector<Tile> tiles;
    if (tileWidth <= 0 || tileHeight <= 0) return tiles;
    for (int x = 0; x < width; x += tileWidth)
        tiles.push_back({0, x, 0, std::min(tileWidth, width - x), std::min(tileHeight, height)});
    for (int y = tileHeight; y < height; y += tileHeight)
        for (int x = 0; x < width; x += tileWidth)
            tiles.push_back({1, x, y, std::min(tileWidth, width - x), std::min(tileHeight, height - y)});
    return tiles;
}

void CZyBGImage::Draw(const wxRect& rect, wxDC& dc) const {
    if (tileWidth_ == 0 || !loaded_[0]) return;
    wxMemoryDC source[2];
    for (int i = 0; i < 2; ++i)
        if (loaded_[i]) source[i].SelectObjectAsSource(bitmaps_[i]);
    for (const Tile& t : Tiles(rect.width, rect.height, tileWidth_, tileHeight_)) {
        if (!loaded_[t.picture]) continue;
        dc.Blit(rect.x + t.x, rect.y + t.y, t.width, t.height, &source[t.picture], 0, 0, wxCOPY);
    }
}
