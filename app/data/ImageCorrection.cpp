/*
 * Straightens the displays seen in three square float planes and scales them to their real size in
 * pixels. The second plane is searched for display corners, the quads found are ordered into grid
 * cells, and each quad gets a perspective map onto an upright rect sized from the pixel pitch.
 * Pixels are first pushed through that map, then the holes are filled through the opposite one.
 * With several cells the results are collected in a mosaic that replaces the planes at the end.
 * The corner list is the shared state: detection fills it, the ordering rewrites it, and the main
 * loop reads it by cell index.
 */
#include "app/data/ImageCorrection.h"

#include "app/core/DataSettingsRecord.h"
#include "app/core/LensFocusTable.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <numbers>

namespace zy {

namespace {

// A value a rounding error below a whole pixel belongs to that pixel.
inline int CutToPixel(double t) {
    // Plain truncation would turn 6.9999999 into 6. Being within 1e-6 of 7 it becomes 7, while 6.4
    // still gives 6.
    const double whole = std::round(t);
    return int(std::fabs(t - whole) < 1e-6 ? whole : t);
}

// Calls fn(x, u, v) for each pixel x0..x1 of row y whose mapped position lies in the n x n image;
// the same results as MapPoint, without its per-call overhead.
template <class Fn> void MapRow(const ImageCorrection::Coefficients& h, int y, int x0, int x1, int n, Fn fn) {
    // The terms in y do not change along a row, so they are summed once and only the x terms are
    // added per pixel.
    const double baseU = h[1] * y + h[2];
    const double baseV = h[4] * y + h[5];
    const double baseW = h[7] * y + h[8];
    const double limit = n;
    for (int x = x0; x <= x1; ++x) {
        const double w = h[6] * x + baseW;
        if (w == 0.0) {
            // A zero denominator maps the pixel to infinity, so it has no position to report.
            continue;
        }
        const double u = (h[0] * x + baseU) / w;
        const double v = (h[3] * x + baseV) / w;
        // Anything at -1 or below, or at n or above, truncates outside.
        if (!(u > -1.0 && v > -1.0 && u < limit && v < limit)) {
            // The negated test also drops NaN, so the int casts below only get values that fit.
            continue;
        }
        int iu = int(u);
        int iv = int(v);
        // Only a fraction within 1e-6 of the next whole number can change under CutToPixel, so the
        // costlier rounding is left for those: 4.9999995 becomes 5, and -0.9999995 becomes -1.
        if (u - iu > 1.0 - 1e-6 || u - iu < -(1.0 - 1e-6)) {
            iu = CutToPixel(u);
        }
        if (v - iv > 1.0 - 1e-6 || v - iv < -(1.0 - 1e-6)) {
            iv = CutToPixel(v);
        }
        // The snap can carry a position just over the edge, such as 979.9999999 to 980 in an image
        // of 980, so the range is tested again on the whole pixels.
        if (iu >= 0 && iu < n && iv >= 0 && iv < n) {
            fn(x, iu, iv);
        }
    }
}

// Takes four corners starting at q. One negative coordinate marks the whole quad as not found,
// which is also how AssignQuadsToCells writes an empty cell.
bool AnyNegative(const CornerPoint* q) {
    return std::any_of(q, q + 4, [](const CornerPoint& p) { return p.x < 0 || p.y < 0; });
}

} // namespace

ImageCorrectionSettings ImageCorrectionSettings::FromRecord(const DataSettingsRecord& record, int size) {
    ImageCorrectionSettings s;
    s.targetWidth = record.targetLengthHorizontal;
    s.targetHeight = record.targetLengthVertical;
    s.columns = record.columns;
    s.rows = record.rows;
    s.size = size;
    // The record holds a percentage and the detector takes a fraction: 50 becomes 0.5.
    s.thresholdFraction = record.thresholdOfY / 100.0f;
    return s;
}

// The field seen at the focus distance is 2 * distance * tan(angle / 2) wide, and the pitch is its
// share per pixel, in the unit of the distance. Distance 1, angle 90 and size 1000 give 0.002.
double ImageCorrection::PixelPitch(double focusDistance, double viewAngleDegrees, int size) {
    if (size == 0) {
        return 0.0;
    }
    return std::fabs(2.0 * focusDistance * std::tan(viewAngleDegrees / 2.0 * std::numbers::pi / 180.0)) /
           size;
}

double ImageCorrection::ComputePixelPitch(const LensFocusTable& lenses, int lens, int focusIndex, int size) {
    if (lens < 0 || lens >= LensFocusTable::kLensCount ||
        LensFocusTable::IsLastFocusIndex(lens, focusIndex)) {
        // A pitch of 0 means there is none; ComputeTargetRect refuses it, so Apply then leaves the
        // planes unchanged.
        return 0.0;
    }
    return PixelPitch(lenses.GetFocusDistance(lens, focusIndex),
                      LensFocusTable::GetViewAngle(lens, focusIndex), size);
}

// Rewrites the list in row-major cell order, four corners per cell with the top left at 0 and the
// bottom right at 3. Rows are found by bands of y, and the order within a row by the top left x.
void ImageCorrection::AssignQuadsToCells(std::vector<CornerPoint>& corners, int rows, int columns, int size) {
    // Failed cells of the grid scan would sort first and push real displays out of their cells.
    std::vector<CornerPoint> quads;
    for (std::size_t i = 0; i + 4 <= corners.size(); i += 4) {
        if (!AnyNegative(corners.data() + i)) {
            quads.insert(quads.end(), corners.begin() + std::ptrdiff_t(i),
                         corners.begin() + std::ptrdiff_t(i + 4));
        }
    }
    const int cells = rows * columns;
    const std::size_t count = quads.size() / 4;
    // Quads that cannot be matched to the grid are handed back in detection order, without the
    // failed ones and without fillers for empty cells.
    if (rows <= 0 || columns <= 0 || count > std::size_t(cells)) {
        corners = std::move(quads);
        return;
    }
    // Each band is widened by a quarter on both sides. Size 980 with 2 rows gives bands of 490 and
    // a tolerance of 122, so row 0 takes y between -122 and 612 and row 1 between 368 and 1102.
    // Where they overlap, the upper row wins.
    const int band = size / rows;
    const int tolerance = band / 4;
    std::vector<std::vector<std::size_t>> slots(static_cast<std::size_t>(rows)); // quad indices, by TL.x
    for (std::size_t q = 0; q < count; ++q) {
        const CornerPoint& tl = quads[q * 4];
        const CornerPoint& br = quads[q * 4 + 3];
        int chosen = -1;
        for (int j = 0; j < rows && chosen < 0; ++j) {
            const int lo = j * band - tolerance;
            const int hi = (j + 1) * band + tolerance;
            if (tl.y > lo && tl.y < hi && br.y > lo && br.y < hi) {
                chosen = j;
            }
        }
        // A tilted display may reach past its band's tolerance; it goes to the band of its middle
        // row rather than being lost.
        if (chosen < 0 && band > 0) {
            // With those bands a quad from y 300 to 700 fits neither row; its middle 500 / 490
            // gives row 1. The test for a positive band prevents a division by zero when there are
            // more rows than pixels.
            chosen = std::clamp((tl.y + br.y) / 2 / band, 0, rows - 1);
        }
        if (chosen < 0) {
            continue;
        }
        auto& s = slots[std::size_t(chosen)];
        if (s.size() < std::size_t(columns)) { // a full band keeps the quads it had first
            // Inserting before the first quad with a larger x keeps the row sorted from left to
            // right; quads with equal x stay in detection order.
            auto at = std::find_if(s.begin(), s.end(), [&](std::size_t o) { return tl.x < quads[o * 4].x; });
            s.insert(at, q);
        }
    }
    std::vector<CornerPoint> ordered;
    ordered.reserve(std::size_t(cells) * 4);
    for (const auto& s : slots) {
        for (int c = 0; c < columns; ++c) {
            if (std::size_t(c) < s.size()) {
                ordered.insert(ordered.end(), quads.begin() + std::ptrdiff_t(s[std::size_t(c)] * 4),
                               quads.begin() + std::ptrdiff_t(s[std::size_t(c)] * 4 + 4));
            } else {
                // Fillers keep the cell index equal to row * columns + column for the rows that
                // follow; Apply recognises them by their negative corners.
                ordered.insert(ordered.end(), 4, CornerPoint{-1, -1});
            }
        }
    }
    corners = std::move(ordered);
}

// Turns the physical size into pixels, anchors the rect at topLeft and shifts it back with a 5 %
// margin if it passes the right or bottom edge. With size 980, pitch 0.001, width 0.5 and left
// 600, right is 1100, so both edges move by 169 to 431 and 931. True does not promise that left
// and top are still positive; the caller must test them.
bool ImageCorrection::ComputeTargetRect(double pitch, double width, double height, int size,
                                        CornerPoint topLeft, Rect& rect) {
    // Written as a negation so that a NaN pitch is refused along with zero and negative ones.
    if (!(pitch > 0.0)) {
        return false;
    }
    double w = std::fabs(width / pitch);
    // At least one pixel of width, since w is a divisor when the rect has to be shrunk.
    if (w < 1.0) {
        w = 1.0;
    }
    double h = std::fabs(height / pitch);
    if (h == 0.0) {
        h = 1.0;
    }
    const double n = size;
    // The clamp comes before the cast because a tiny pitch can give lengths beyond the range of
    // int.
    auto cut = [](double v) { return int(std::clamp(std::trunc(v), -1e9, 1e9)); };
    rect.left = topLeft.x;
    rect.top = topLeft.y;
    rect.right = cut(topLeft.x + w);
    rect.bottom = cut(topLeft.y + h);
    const double margin = 0.05 * n;
    auto moveLeft = [&](int by) {
        rect.left -= by;
        rect.right -= by;
    };
    auto moveUp = [&](int by) {
        rect.top -= by;
        rect.bottom -= by;
    };
    if (rect.right > size) {
        if (rect.right - rect.left > size) {
            // Wider than the image: the width becomes 90 % of it and the height shrinks by the
            // same ratio. For size 980, 1960 x 980 becomes 882 x 441.
            rect.right = cut(topLeft.x + 0.9 * n);
            rect.bottom = cut(topLeft.y + h * 0.9 * n / w);
            if (rect.right > size) {
                moveLeft(cut(rect.right - n + margin));
            }
            if (rect.bottom > size) {
                moveUp(cut(rect.bottom - n + margin));
            }
        } else {
            moveLeft(cut(margin + rect.right - n));
            if (rect.bottom > size) {
                moveUp(cut(margin + rect.bottom - n));
            }
        }
    } else if (rect.bottom > size) {
        moveUp(cut(margin + rect.bottom - n));
    }
    return true;
}

// Gives a window of one cell's size around the centre of the target, clipped to the image, with
// right and bottom inclusive. For size 980, 2 columns and a target from 431 to 931, the centre is
// 681 and the window runs from 436 to 925. Rows and columns must not be zero.
ImageCorrection::Rect ImageCorrection::ComputeCellWindow(const Rect& target, int size, int rows,
                                                         int columns) {
    const int cw = size / columns;
    const int ch = size / rows;
    const int cx = target.left + (target.right - target.left) / 2;
    const int cy = target.top + (target.bottom - target.top) / 2;
    Rect w;
    w.left = std::clamp(cx - cw / 2, 0, size - 1);
    w.top = std::clamp(cy - ch / 2, 0, size - 1);
    w.right = std::clamp(cx - cw / 2 + cw - 1, 0, size - 1);
    w.bottom = std::clamp(cy - ch / 2 + ch - 1, 0, size - 1);
    return w;
}

// Gauss-Jordan elimination in place on a row-major 8 x 8 matrix. The inverse grows in the columns
// already eliminated, so no second matrix is needed.
bool ImageCorrection::InvertMatrix8(double m[64]) {
    constexpr int n = 8;
    int swaps[n];
    for (int col = 0; col < n; ++col) {
        // The largest remaining entry of the column becomes the pivot, which keeps rounding errors
        // small and avoids dividing by a zero that a row swap can remove.
        int pivotRow = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(m[r * n + col]) > std::fabs(m[pivotRow * n + col])) {
                pivotRow = r;
            }
        }
        swaps[col] = pivotRow;
        if (pivotRow != col) {
            for (int k = 0; k < n; ++k) {
                std::swap(m[pivotRow * n + k], m[col * n + k]);
            }
        }
        const double pivot = m[col * n + col];
        // A pivot below 1e-6, or NaN, counts as singular. The matrix is then left partly reduced
        // and must not be used.
        if (!(std::fabs(pivot) >= 1e-6)) {
            return false;
        }
        // Putting 1 here before the division leaves 1 / pivot in the slot, the entry the inverse
        // needs: a pivot of 4 leaves 0.25.
        m[col * n + col] = 1.0;
        for (int k = 0; k < n; ++k) {
            m[col * n + k] /= pivot;
        }
        for (int r = 0; r < n; ++r) {
            if (r == col) {
                continue;
            }
            const double factor = m[r * n + col];
            // Cleared first so that the subtraction leaves the inverse's entry here instead of
            // mixing it with the old value.
            m[r * n + col] = 0.0;
            for (int k = 0; k < n; ++k) {
                m[r * n + k] -= factor * m[col * n + k];
            }
        }
    }
    // Rows swapped in the input appear as swapped columns in the inverse; they must be undone from
    // the last swap to the first.
    for (int col = n - 1; col >= 0; --col) {
        if (swaps[col] != col) {
            for (int r = 0; r < n; ++r) {
                std::swap(m[r * n + col], m[r * n + swaps[col]]);
            }
        }
    }
    return true;
}

// Finds the map that takes four points to four others, given as x, y pairs in the same corner
// order. Multiplying u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1) by its denominator gives one
// linear equation, and v gives another, so four corners settle the eight unknowns.
bool ImageCorrection::SolvePerspective(const std::array<double, 8>& from, const std::array<double, 8>& to,
                                       Coefficients& h) {
    double m[64];
    double rhs[8];
    for (int i = 0; i < 4; ++i) {
        const double x = from[std::size_t(2 * i)];
        const double y = from[std::size_t(2 * i + 1)];
        const double u = to[std::size_t(2 * i)];
        const double v = to[std::size_t(2 * i + 1)];
        const double rowU[8] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        const double rowV[8] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        std::copy(rowU, rowU + 8, m + 16 * i);
        std::copy(rowV, rowV + 8, m + 16 * i + 8);
        rhs[2 * i] = u;
        rhs[2 * i + 1] = v;
    }
    if (!InvertMatrix8(m)) {
        return false;
    }
    for (int r = 0; r < 8; ++r) {
        double sum = 0.0;
        for (int k = 0; k < 8; ++k) {
            sum += m[r * 8 + k] * rhs[k];
        }
        h[std::size_t(r)] = sum;
    }
    // The scale of the map is free, so the last coefficient is fixed at 1 and the other eight are
    // solved against it.
    h[8] = 1.0;
    return std::all_of(h.begin(), h.end(), [](double v) { return std::isfinite(v); });
}

bool ImageCorrection::MapPoint(const Coefficients& h, int x, int y, int& mappedX, int& mappedY) {
    const double w = h[6] * x + h[7] * y + h[8];
    if (w == 0.0) {
        return false;
    }
    const double u = (h[0] * x + h[1] * y + h[2]) / w;
    const double v = (h[3] * x + h[4] * y + h[5]) / w;
    // Keeps the casts within int and drops NaN and infinity. The image bounds are not tested here,
    // and the outputs stay unset on false.
    if (!(std::fabs(u) < 1e9) || !(std::fabs(v) < 1e9)) {
        return false;
    }
    mappedX = CutToPixel(u);
    mappedY = CutToPixel(v);
    return true;
}

int ImageCorrection::Apply(const ImageCorrectionSettings& settings, float* x, float* y, float* z,
                           const LensFocusTable& lenses, int lens, int focusIndex) {
    return Apply(settings, x, y, z, ComputePixelPitch(lenses, lens, focusIndex, settings.size));
}

// Returns 1 when the planes were rewritten, and 0 with them untouched. Each plane must hold size *
// size floats.
int ImageCorrection::Apply(const ImageCorrectionSettings& settings, float* x, float* y, float* z,
                           double pixelPitch) {
    const int n = settings.size;
    m_corners.clear();
    if (n <= 0 || n > DisplayAreaDetector::kStride || settings.rows < 1 || settings.columns < 1) {
        return 0;
    }
    const std::size_t cells = std::size_t(n) * std::size_t(n);
    const bool grid = settings.rows * settings.columns > 1;
    std::unique_ptr<float[]> workPlanes[3];
    std::unique_ptr<float[]> mosaicPlanes[3];
    // All buffers are obtained before any plane is changed, so running out of memory leaves the
    // data as it was.
    try {
        for (int p = 0; p < 3; ++p) {
            workPlanes[p].reset(new float[cells]);
            if (grid) {
                mosaicPlanes[p].reset(new float[cells]);
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    float* work[3] = {workPlanes[0].get(), workPlanes[1].get(), workPlanes[2].get()};
    float* mosaic[3] = {mosaicPlanes[0].get(), mosaicPlanes[1].get(), mosaicPlanes[2].get()};
    float* input[3] = {x, y, z};

    // The detector must be loaded first, because the detection call itself is given no pixels.
    m_detector.LoadSource(y, n);
    double maximum = 0.0;
    double minimum = 0.0;
    if (m_detector.DetectDisplayArea(n, settings.columns, settings.rows, m_corners, &maximum,
                                     settings.thresholdFraction, &minimum) != 0 ||
        m_corners.empty()) {
        return 0;
    }
    AssignQuadsToCells(m_corners, settings.rows, settings.columns, n);

    if (grid) {
        for (float* plane : mosaic) {
            // Mosaic pixels that no display reaches keep this value in the result.
            std::fill(plane, plane + cells, ErrorValue);
        }
    }
    const double width = settings.targetWidth / 1000.0f;
    const double height = settings.targetHeight / 1000.0f;
    const int cw = n / settings.columns;
    const int ch = n / settings.rows;
    // Pixels left over by the division are split between both sides: 980 in 3 columns gives cells
    // of 326 and an offset of 1.
    const int mx = (n - cw * settings.columns) / 2;
    const int my = (n - ch * settings.rows) / 2;
    int placed = 0;
    int c = 0;
    int r = 0;
    for (std::size_t q = 0;
         q < std::size_t(settings.rows * settings.columns) && q * 4 + 4 <= m_corners.size(); ++q) {
        const CornerPoint* quad = m_corners.data() + q * 4;
        const int cellColumn = c;
        const int cellRow = r;
        // The cell advances before any of the skips below, so a skipped display still uses up its
        // place in the mosaic.
        if (++c == settings.columns) {
            c = 0;
            ++r;
        }
        Rect target;
        if (AnyNegative(quad) || !ComputeTargetRect(pixelPitch, width, height, n, quad[0], target) ||
            target.left < 0 || target.top < 0 || target.right < 0 || target.bottom < 0) {
            continue;
        }
        const Rect window =
            grid ? ComputeCellWindow(target, n, settings.rows, settings.columns) : Rect{0, 0, n - 1, n - 1};
        const double l = target.left;
        const double t = target.top;
        const double rt = target.right;
        const double b = target.bottom;
        const std::array<double, 8> corners = {double(quad[0].x), double(quad[0].y), double(quad[1].x),
                                               double(quad[1].y), double(quad[2].x), double(quad[2].y),
                                               double(quad[3].x), double(quad[3].y)};
        // The rect's corners follow the quad's order: top left, top right, bottom left, bottom
        // right.
        const std::array<double, 8> rect = {l, t, rt, t, l, b, rt, b};
        Coefficients forward{};
        Coefficients backward{};
        // A singular corner matrix gives no usable map: the cell is skipped.
        if (!SolvePerspective(corners, rect, forward) || !SolvePerspective(rect, corners, backward)) {
            continue;
        }
        // With a grid only the window is read back, so only the window needs clearing.
        for (float* plane : work) {
            if (grid) {
                for (int py = window.top; py <= window.bottom; ++py) {
                    std::fill(plane + std::size_t(py) * std::size_t(n) + std::size_t(window.left),
                              plane + std::size_t(py) * std::size_t(n) + std::size_t(window.right) + 1,
                              ErrorValue);
                }
            } else {
                std::fill(plane, plane + cells, ErrorValue);
            }
        }
        for (int py = window.top; py <= window.bottom; ++py) {
            const std::size_t row = std::size_t(py) * std::size_t(n);
            // The forward pass moves each source pixel to its target. Where the picture is
            // enlarged some targets are hit by none, and where it shrinks the last pixel written
            // wins.
            MapRow(forward, py, window.left, window.right, n, [&](int px, int u, int v) {
                const std::size_t to = std::size_t(v) * std::size_t(n) + std::size_t(u);
                for (int p = 0; p < 3; ++p) {
                    work[p][to] = input[p][row + std::size_t(px)];
                }
            });
        }
        // The backward pass looks up a source pixel for each hole. Testing one plane is enough to
        // find holes, because all three are written together.
        for (int py = window.top; py <= window.bottom; ++py) {
            const std::size_t row = std::size_t(py) * std::size_t(n);
            int x0 = window.left;
            while (x0 <= window.right) {
                // Runs of pixels the forward pass left unset.
                while (x0 <= window.right && work[0][row + std::size_t(x0)] != ErrorValue) {
                    ++x0;
                }
                int x1 = x0;
                while (x1 <= window.right && work[0][row + std::size_t(x1)] == ErrorValue) {
                    ++x1;
                }
                if (x0 <= window.right) {
                    MapRow(backward, py, x0, x1 - 1, n, [&](int px, int u, int v) {
                        const std::size_t from = std::size_t(v) * std::size_t(n) + std::size_t(u);
                        for (int p = 0; p < 3; ++p) {
                            // Reads the input and not the work plane, so a filled hole never feeds
                            // another.
                            work[p][row + std::size_t(px)] = input[p][from];
                        }
                    });
                }
                x0 = x1;
            }
        }
        ++placed;
        if (!grid) {
            for (int p = 0; p < 3; ++p) {
                // Without a grid there is a single quad, so the input is no longer needed and can
                // be overwritten at once.
                std::copy(work[p], work[p] + cells, input[p]);
            }
            continue;
        }
        const int tw = target.right - target.left;
        const int th = target.bottom - target.top;
        const int cx = target.left + tw / 2;
        const int cy = target.top + th / 2;
        // Only the target plus a tenth of its size on each side is copied, which keeps neighbours
        // out. A target from 400 to 500 allows 390 up to, but not including, 510.
        const int allowLeft = int(std::trunc(cx - tw / 2 - 0.1 * tw));
        const int allowRight = int(std::trunc(cx + tw / 2 + 0.1 * tw));
        const int allowTop = int(std::trunc(cy - th / 2 - 0.1 * th));
        const int allowBottom = int(std::trunc(cy + th / 2 + 0.1 * th));
        for (int i = 0; i < ch; ++i) {
            // Source and destination both start half a cell before their centres, so the display
            // lands in the middle of its cell.
            const int sy = cy - ch / 2 + i;
            const int dy = cellRow * ch + my + i;
            if (sy < allowTop || sy >= allowBottom || sy < 0 || sy >= n || dy < 0 || dy >= n) {
                continue;
            }
            for (int k = 0; k < cw; ++k) {
                const int sx = cx - cw / 2 + k;
                const int dx = cellColumn * cw + mx + k;
                if (sx < allowLeft || sx >= allowRight || sx < 0 || sx >= n || dx < 0 || dx >= n) {
                    continue;
                }
                const std::size_t from = std::size_t(sy) * std::size_t(n) + std::size_t(sx);
                const std::size_t to = std::size_t(dy) * std::size_t(n) + std::size_t(dx);
                for (int p = 0; p < 3; ++p) {
                    mosaic[p][to] = work[p][from];
                }
            }
        }
    }
    // Nothing placed: the data stay as they were rather than becoming all ErrorValue.
    if (placed == 0) {
        return 0;
    }
    // The mosaic is copied back only after the loop, since every cell still reads the original
    // planes.
    if (grid) {
        for (int p = 0; p < 3; ++p) {
            std::copy(mosaic[p], mosaic[p] + cells, input[p]);
        }
    }
    return 1;
}

} // namespace zy
