/*
 * Loads a header and a body picture and paints them as a grid of opaque copies. LoadImages takes
 * the tile size from the header alone; Tiles turns that size into a list of copies, and Draw blits
 * them in that order.
 */
#include "app/controls/CZyBGImage.h"

#include "app/controls/PngResource.h"

#include <wx/dcmemory.h>

#include <algorithm>

namespace zy {

int CZyBGImage::LoadImages(unsigned headerId, unsigned bodyId) {
    const unsigned ids[2] = {headerId, bodyId};
    for (int i = 0; i < 2; ++i) {
        // Both slots are emptied before loading, so a zero id or a failed load leaves no picture
        // from an earlier call.
        m_images[i] = wxImage();
        m_bitmaps[i] = wxBitmap();
        m_loaded[i] = false;
        if (ids[i] == 0) continue;
        LoadPngResource(m_images[i], ids[i], false);
        if (!m_images[i].IsOk()) continue;
        // opaque copies: the alpha of a 32-bit picture is not used here
        wxImage opaque = m_images[i].Copy();
        if (opaque.HasAlpha()) opaque.ClearAlpha();
        m_bitmaps[i] = wxBitmap(opaque);
        m_loaded[i] = m_bitmaps[i].IsOk();
    }
    m_tileWidth = m_loaded[0] ? m_images[0].GetWidth() : 0;
    m_tileHeight = m_loaded[0] ? m_images[0].GetHeight() : 0;
    return 1;
}

// The last column and row are cut to fit. An area of 250x100 with 100x40 tiles gets widths 100,
// 100, 50, one header row 40 high, then body rows 40 and 20 high.
std::vector<CZyBGImage::Tile> CZyBGImage::Tiles(int width, int height, int tileWidth, int tileHeight) {
    std::vector<Tile> tiles;
    // A zero step would keep the loops below from ending.
    if (tileWidth <= 0 || tileHeight <= 0) return tiles;
    for (int x = 0; x < width; x += tileWidth)
        tiles.push_back({0, x, 0, std::min(tileWidth, width - x), std::min(tileHeight, height)});
    for (int y = tileHeight; y < height; y += tileHeight)
        for (int x = 0; x < width; x += tileWidth)
            tiles.push_back({1, x, y, std::min(tileWidth, width - x), std::min(tileHeight, height - y)});
    return tiles;
}

void CZyBGImage::Draw(const wxRect& rect, wxDC& dc) const {
    if (m_tileWidth == 0 || !m_loaded[0]) return;
    wxMemoryDC source[2];
    for (int i = 0; i < 2; ++i)
        if (m_loaded[i]) source[i].SelectObjectAsSource(m_bitmaps[i]);
    for (const Tile& t : Tiles(rect.width, rect.height, m_tileWidth, m_tileHeight)) {
        // Without a body picture the area below the header row stays as it was.
        if (!m_loaded[t.picture]) continue;
        dc.Blit(rect.x + t.x, rect.y + t.y, t.width, t.height, &source[t.picture], 0, 0, wxCOPY);
    }
}

} // namespace zy
