/*
 * Lays out a grid of palette cells inside a window rectangle and gives them evenly spaced colours
 * from a 256-step ramp. CreateButtons has to run before FillFromRamp, which colours the cells it
 * made; CellColors then reads those colours back. BuildColorList needs no cells and samples the
 * ramp directly.
 */
#include "app/views/CColorPalette.h"

#include "app/views/ColorRamps.h"

#include <cmath>

namespace zy {

int CColorPalette::GetColumnCount(int count) {
    if (count < 1 || count > 256) return 0;
    if (count <= 2) return 1;
    if (count <= 32) return 2;
    if (count <= 64) return 4;
    if (count <= 128) return 8;
    return 16;
}

int CColorPalette::BuildColorList(int count, bool grey, std::uint32_t* out) {
    if (count < 1 || !out) return 0;
    // More entries than the ramp has would index before its start.
    const int n = count > 256 ? 256 : count;
    const auto& ramp = PseudoColorRamp();
    for (int i = 1; i <= n; ++i) {
        // k is the end of the i-th of n equal parts of 256: four entries give 64, 128, 192 and
        // 256. The list is filled from its back, so out[0] gets grey 255 or ramp[0], and out[3]
        // grey 63 or ramp[192].
        const int k = static_cast<int>(std::trunc(i * (256.0 / n)));
        out[n - i] = grey ? static_cast<std::uint32_t>(k - 1) * 0x010101u : ramp[256 - k];
    }
    return n;
}

bool CColorPalette::CreateButtons(int count, const PixelRect& windowInParent) {
    const int b = GetColumnCount(count);
    if (b == 0) return false;
    DeleteButtons();
    // Filler cells complete the last row: 5 colours in 2 columns make 6 cells, the sixth disabled.
    const int filler = count % b != 0 ? b - count % b : 0;
    const int n = count + filler;
    const int e = n / b;
    const int width = windowInParent.right - windowInParent.left;
    const int height = windowInParent.bottom - windowInParent.top;
    const int d = (width - b - 9) / b;
    const int f = (height - e - 9) / e;
    m_bounds = {windowInParent.left, windowInParent.top, windowInParent.left + b * d + b + 9,
                windowInParent.top + e * (f + 1) + 9};
    m_totalCells = n;
    m_cellCount = count;
    m_colorStep = 256 / count;
    int x = 5;
    int y = 5;
    m_cells.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        PaletteCell cell;
        cell.rect = {x, y, x + d, y + f};
        cell.enabled = k < count;
        m_cells.push_back(cell);
        x += d + 1;
        if ((k + 1) % b == 0) {
            y += f + 1;
            x = 5;
        }
    }
    return true;
}

void CColorPalette::DeleteButtons() {
    m_cells.clear();
}

void CColorPalette::FillFromRamp(bool grey) {
    const auto& table = grey ? GrayRamp() : PseudoColorRamp();
    const int c = m_cellCount;
    // DeleteButtons leaves m_cellCount unchanged, so the vector's size has to bound the loop as
    // well.
    for (int i = 0; i < c && i < static_cast<int>(m_cells.size()); ++i) {
        const int k = static_cast<int>(std::trunc((i + 1) * (256.0 / c)));
        m_cells[static_cast<std::size_t>(i)].color = table[static_cast<std::size_t>(k - 1)];
    }
}

std::vector<std::uint32_t> CColorPalette::CellColors() const {
    std::vector<std::uint32_t> colors;
    for (int i = 0; i < m_cellCount && i < static_cast<int>(m_cells.size()); ++i)
        colors.push_back(m_cells[static_cast<std::size_t>(i)].color);
    return colors;
}

} // namespace zy
