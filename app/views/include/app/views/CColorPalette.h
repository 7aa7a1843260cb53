#pragma once

#include "shared/PixelRect.h"

#include <cstdint>
#include <vector>

namespace zy {

// One cell of the palette grid; right and bottom exclusive, in the palette's own coordinates.
struct PaletteCell {
    PixelRect rect{};
    bool enabled = true;            // filler cells are disabled
    std::uint32_t color = 0xC8C8C8; // 0x00BBGGRR
};

// The colour grid of the tone page and the source of the observation panel's bar colours: lays out
// 1 to 256 cells and colours them from the pseudo-colour or the grey ramp. The window that shows it
// draws m_cells.
class CColorPalette {
public:
    // Columns of the grid for a cell count; 0 for counts outside 1..256.
    static int GetColumnCount(int count);
    // count colours: grey descending from white, pseudo-colour ascending from blue. 0 when count < 1.
    static int BuildColorList(int count, bool grey, std::uint32_t* out);

    // Lays the palette out for count cells inside its rectangle in the parent's client coordinates;
    // returns false and changes nothing when count has no column count. The palette's new size
    // (its top-left kept) is in Bounds().
    bool CreateButtons(int count, const PixelRect& windowInParent);
    void DeleteButtons();
    void FillFromRamp(bool grey);

    int CellCount() const { return m_cellCount; }
    int TotalCells() const { return m_totalCells; }
    int ColorStep() const { return m_colorStep; }
    const std::vector<PaletteCell>& Cells() const { return m_cells; }
    const PixelRect& Bounds() const { return m_bounds; }
    // The colours of the real cells, in cell order.
    std::vector<std::uint32_t> CellColors() const;

private:
    int m_cellCount = 0;
    std::vector<PaletteCell> m_cells;
    int m_totalCells = 0;
    int m_colorStep = 0;
    PixelRect m_bounds{};
};

} // namespace zy
