/*
 * Holds a measured image as three planes of X, Y and Z and derives from them what is shown: a
 * display quantity, regions, spots and a 24-bit bitmap. New planes come in through SetXyzPlanes or
 * ShareXyzPlanes, and SetDisplayQuantity then has to run, since it alone refills the values, flags
 * and working plane that statistics and rendering read. Spots and chromaticity are computed from
 * the X, Y and Z planes instead. Rendering also needs BuildColorTable after a change of the level
 * count. Over-range, under-range and error pixels travel as sentinel values.
 */
#include "app/core/ColorImage.h"
#include "platform/LargeBuffer.h"

#include "app/core/CColorStatistics.h"
#include "app/core/EvaluationConditionScaling.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SpotLayoutInstance.h"
#include "shared/PixelSentinels.h"

#include <atomic>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace zy {

namespace {

std::uint32_t Rgb(int red, int green, int blue) {
    // Red sits in the lowest byte, so pure red is 0x0000FF. RenderImage takes the bytes apart by
    // the same layout.
    return std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
}

// Counted in floats, not bytes: the distance between the starts of two planes that the spot
// calculation expects. It is also the largest pixel count ShareXyzPlanes accepts.
constexpr std::size_t kPlaneStride = 960400;
// Shared by all images and atomic, so binding and evaluation may happen on different threads.
// While it is null, spots get UnderRangeValue instead of computed values.
std::atomic<SpotValuesCalculation> g_spotValues{nullptr};

int RoundHalfAway(double v) {
    // The cast cuts towards zero, so half is added away from zero first: 2.5 becomes 3 and -2.5
    // becomes -3.
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

template <typename T> bool Allocate(std::vector<T>& plane, std::size_t count) {
    try {
        platform::AssignLarge(plane, count);
        return true;
    } catch (const std::bad_alloc&) {
        // Leaves the vector empty on failure, so the size checks in later methods notice the
        // missing plane instead of reading a half-made one.
        plane.clear();
        plane.shrink_to_fit();
        return false;
    }
}

} // namespace

int ColorImage::LoadColorLibrary() {
    // 0 means loaded and 8 means the library could not be loaded. Quantities other than X, Y and Z
    // are computed through it.
    return m_library.Load() ? 0 : 8;
}

void ColorImage::SetIlluminance(int unit, float evFactor) {
    // Only stored: a plane already filled keeps its old figures until SetDisplayQuantity or
    // EvaluateSpots runs again.
    m_illuminanceUnit = unit;
    m_evFactor = evFactor;
}

void ColorImage::BindSpotValuesCalculation(SpotValuesCalculation calculation) {
    g_spotValues.store(calculation);
}

void ColorImage::FreeBuffers(int keepSpotResults) {
    for (auto* plane : {&m_xyz, &m_value, &m_x, &m_y, &m_u, &m_v, &m_working})
        *plane = {};
    m_chromaticityPending = false;
    m_flags = {};
    m_labels = {};
    m_mask = {};
    // Only the pointer is dropped, because after ShareXyzPlanes the memory belongs to the caller.
    m_planes = nullptr;
    m_planeStride = 0;
    m_width = 0;
    m_height = 0;
    m_display = {};
    // Emptied together with the label map, whose numbers refer to positions in this list.
    m_regions.clear();
    m_spotResultsShown = 0;
    // A nonzero argument keeps the spot map and results as a pair, since the map indexes the
    // results. The shown flag is cleared in either case.
    if (keepSpotResults == 0) {
        m_spotMap = {};
        m_spotResults.clear();
    }
}

float ColorImage::ComputeQuantity(int quantity, const float xyz[3]) const {
    // X, Y and Z are returned as stored, sentinels included, with the quantity itself as the
    // index.
    if (quantity >= X && quantity <= Z) return xyz[quantity];
    // Sentinels never reach the library. The order sets the precedence: X under range with Z over
    // range gives over range.
    for (float sentinel : {OverRangeValue, UnderRangeValue, ErrorValue})
        if (xyz[0] == sentinel || xyz[1] == sentinel || xyz[2] == sentinel) return sentinel;
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int16_t result = 0;
    int index = 0;
    switch (quantity) {
    case Lv:
    case SmallX:
    case SmallY:
        result = m_library.Yxy(xyz, out);
        // The index relies on the quantities of one group having consecutive numbers: Lv, SmallX
        // and SmallY read outputs 0, 1 and 2. The groups below count the same way from their own
        // first member.
        index = quantity - Lv;
        break;
    case UPrime:
    case VPrime:
        result = m_library.YuvD(xyz, out);
        // The first output is skipped here, so UPrime reads output 1 and VPrime output 2.
        index = quantity - UPrime + 1;
        break;
    case Cct:
    case DeltaUv:
        result = m_library.Tduv(xyz, out);
        index = quantity - Cct;
        break;
    case CctJis:
    case DeltaUvJis:
        result = m_library.TduvJis(xyz, out);
        index = quantity - CctJis;
        break;
    case DominantWavelength:
    case Purity:
        result = m_library.DominantWavelength(xyz, out);
        // A complementary wavelength is handed on as a negative number, for example 500 as -500.
        // Purity is left as it is.
        index = quantity - DominantWavelength;
        // The library marks a complementary wavelength with -1 in its third output.
        if (result == 0 && quantity == DominantWavelength && out[2] == -1.0f) out[0] = -out[0];
        break;
    case Illuminance:
        // Needs Y alone, scaled by the factor from SetIlluminance; the result is output 0.
        result = m_library.Ev(xyz[1], out, m_evFactor);
        break;
    default:
        return ErrorValue;
    }
    // A nonzero library result turns into ErrorValue, so callers see failure as just another
    // sentinel.
    return result != 0 ? ErrorValue : out[index];
}

void ColorImage::FillQuantityPlane(int quantity, std::vector<float>& plane) const {
    // The caller must have sized the plane to width x height and made sure m_planes is set;
    // neither is tested here.
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    const float* x = m_planes;
    const float* y = x + m_planeStride;
    const float* z = y + m_planeStride;
    for (std::size_t i = 0; i < n; ++i) {
        const float xyz[3] = {x[i], y[i], z[i]};
        plane[i] = ComputeQuantity(quantity, xyz);
    }
}

int ColorImage::SetXyzPlanes(int width, int height, const float* x, const float* y, const float* z) {
    if (x == nullptr || y == nullptr || z == nullptr || width < 0 || height < 0) return 7;
    // The old planes are emptied before the copy, so x, y and z must not point into this image's
    // own buffer.
    m_xyz = {};
    m_planes = nullptr;
    m_planeStride = 0;
    const std::size_t n = std::size_t(width) * std::size_t(height);
    // Three planes a fixed distance apart, the layout the range library's spot calculation reads, so
    // that spot evaluation needs no copy.
    const std::size_t stride = std::max(n, kPlaneStride);
    // The distance is at least kPlaneStride, so even a 100 x 100 image takes three full-sized
    // planes. An image with more pixels gets a wider distance, and EvaluateRangeSpots then refuses
    // it.
    if (!Allocate(m_xyz, stride * 3)) return 2;
    std::copy(x, x + n, m_xyz.begin());
    std::copy(y, y + n, m_xyz.begin() + std::ptrdiff_t(stride));
    std::copy(z, z + n, m_xyz.begin() + std::ptrdiff_t(2 * stride));
    AfterNewPlanes(width, height, m_xyz.data(), stride);
    return 0;
}

// Borrows the caller's buffer without copying. It must hold three planes kPlaneStride floats apart
// and stay alive until other planes are set or FreeBuffers runs.
int ColorImage::ShareXyzPlanes(int width, int height, const float* planes) {
    if (planes == nullptr || width < 0 || height < 0 ||
        std::size_t(width) * std::size_t(height) > kPlaneStride)
        return 7;
    m_xyz = {};
    AfterNewPlanes(width, height, planes, kPlaneStride);
    return 0;
}

void ColorImage::AfterNewPlanes(int width, int height, const float* planes, std::size_t stride) {
    m_planes = planes;
    m_planeStride = stride;
    m_width = width;
    m_height = height;
    // the region map and the chromaticity planes are made when first needed
    m_labels = {};
    // The chromaticity planes and their pending flag change together under the lock, so a thread
    // in EnsureChromaticityPlanes sees either the old state or the new one.
    std::lock_guard lock(m_chromaticityLock);
    for (auto* plane : {&m_x, &m_y, &m_u, &m_v})
        *plane = {};
    m_chromaticityPending = true;
}

void ColorImage::EnsureChromaticityPlanes() const {
    // Held during the whole computation: a second reader waits for finished planes rather than
    // filling the same ones again.
    std::lock_guard lock(m_chromaticityLock);
    if (!m_chromaticityPending) return;
    // Cleared before the work, so a failed allocation is not tried again for the same image. The
    // planes not yet made stay short, and callers have to compare sizes.
    m_chromaticityPending = false;
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    const int planes[] = {SmallX, SmallY, UPrime, VPrime};
    std::vector<float>* targets[] = {&m_x, &m_y, &m_u, &m_v};
    for (int k = 0; k < 4; ++k) {
        if (!Allocate(*targets[k], n)) return;
        FillQuantityPlane(planes[k], *targets[k]);
    }
}

const std::vector<float>& ColorImage::ChromaticityPlane(int quantity) const {
    // The reference may lead to a plane shorter than the image if memory ran out. Quantities other
    // than the three named ones get the v' plane.
    EnsureChromaticityPlanes();
    switch (quantity) {
    case SmallX:
        return m_x;
    case SmallY:
        return m_y;
    case UPrime:
        return m_u;
    default:
        return m_v;
    }
}

int ColorImage::SetDisplayQuantity(int quantity) {
    m_quantity = quantity;
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    // The three buffers are sized even without planes, in which case the method stops with 0 and
    // has nothing to fill them from.
    if (!Allocate(m_value, n) || !Allocate(m_flags, n) || !Allocate(m_working, n)) return 1;
    if (m_planes == nullptr) return 0;
    FillQuantityPlane(quantity, m_value);
    for (std::size_t i = 0; i < n; ++i) {
        const float v = m_value[i];
        // The comparisons form a ladder that works only while the over-range value lies below the
        // under-range value and that one below the error value.
        std::int16_t flag = 0;
        if (v <= OverRangeValue)
            flag = FlagOver;
        else if (v <= UnderRangeValue)
            flag = FlagUnder;
        else if (v <= ErrorValue)
            flag = FlagError;
        m_flags[i] = flag;
        // Flagged pixels get -FLT_MAX, the value CColorStatistics passes over, while m_value keeps
        // the sentinel that tells what kind of pixel it was.
        m_working[i] = flag != 0 ? -FLT_MAX : v;
    }
    return 0;
}

int ColorImage::SetChromaticityMask(const ChromaticityBox& box, std::uint32_t color) {
    // The corners may come in any order. A box without width or height removes the mask and counts
    // as success.
    const int left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const int top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    // All bits set means: keep the present mask colour.
    if (color != 0xFFFFFFFFu) m_maskColor = color;
    m_mask = {};
    if (right == left || bottom == top) return 0;
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    EnsureChromaticityPlanes();
    const std::vector<float>& first = box.kind == 0 ? m_x : m_u;
    const std::vector<float>& second = box.kind == 0 ? m_y : m_v;
    // 4 means that the chromaticity planes could not be made, 1 that there was no memory for the
    // mask. The old mask is gone in both cases.
    if (first.size() < n || second.size() < n) return 4;
    if (!Allocate(m_mask, n)) return 1;
    // The box is given in thousandths, so an edge of 313 is compared as 0.313. All four edges
    // belong to the box.
    const float l = float(left) / 1000.0f, r = float(right) / 1000.0f;
    const float t = float(top) / 1000.0f, b = float(bottom) / 1000.0f;
    for (std::size_t i = 0; i < n; ++i)
        if (l <= first[i] && first[i] <= r && t <= second[i] && second[i] <= b) m_mask[i] = 1;
    return 0;
}

int ColorImage::GetRectStatistics(const PixelRect& rect, RectStatistics& out) const {
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    // SetDisplayQuantity has to have run for this image size; otherwise the result is 0 and out
    // stays untouched.
    if (m_working.size() < n || m_flags.size() < n || m_working.empty()) return 0;
    // Callers keep left and top inside; a stray one is the plane's edge.
    PixelRect r = rect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    // the one computation every window's statistics come from
    CColorStatistics statistics;
    const int counted = statistics.Calculate(
        &r, m_working.data(), reinterpret_cast<const std::uint16_t*>(m_flags.data()), m_width, m_height);
    // Filled even when no pixel counted, so callers must test the result before using the figures.
    out = {statistics.m_maximum, statistics.m_minimum, statistics.m_mean, statistics.m_standardDeviation};
    return counted;
}

void ColorImage::RebuildLabelMap() {
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    // Cleared first, so that regions painted earlier leave no traces.
    std::fill(m_labels.begin(), m_labels.end(), 0);
    if (m_labels.size() < n) return;
    // Labels are the region's position plus one, with 0 for no region. A later region overwrites
    // an earlier one where they overlap: a pixel in both the first and the second ends up with 2.
    for (std::size_t k = 0; k < m_regions.size(); ++k) {
        const ImageRegion& g = m_regions[k];
        for (int row = std::max(g.top, 0); row <= std::min(g.bottom, m_height - 1); ++row)
            for (int column = std::max(g.left, 0); column <= std::min(g.right, m_width - 1); ++column)
                m_labels[std::size_t(row) * std::size_t(m_width) + std::size_t(column)] = std::int32_t(k + 1);
    }
}

int ColorImage::AddRegion(ImageRegion region) {
    if (region.right > m_width - 1) region.right = m_width - 1;
    if (region.bottom > m_height - 1) region.bottom = m_height - 1;
    RectStatistics s{};
    // Measured on the working plane, so the figures belong to the quantity displayed now. If no
    // pixel counts, the region keeps the values it came with.
    if (GetRectStatistics(PixelRect{region.left, region.top, region.right, region.bottom}, s) != 0) {
        region.measuredMaximum = s.maximum;
        region.measuredMinimum = s.minimum;
        if (region.automaticUpper != 0) region.upperLimit = s.maximum;
        if (region.automaticLower != 0) region.lowerLimit = s.minimum;
        region.mean = s.mean;
        region.deviation = s.deviation;
    }
    // The region is added before the label map is allocated, so it stays in the list even when the
    // result is 1 for lack of memory.
    m_regions.push_back(region);
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    if (m_labels.size() != n && !Allocate(m_labels, n)) return 1;
    RebuildLabelMap();
    return 0;
}

int ColorImage::GetRegionAt(int* index, int column, int row) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || m_labels.empty()) return 0;
    const std::int32_t k = m_labels[std::size_t(row) * std::size_t(m_width) + std::size_t(column)];
    if (k == 0) return 0;
    // Turns the 1-based label into a 0-based list position. GetRegionLimits and its neighbours
    // expect the 1-based number instead.
    if (index != nullptr) *index = k - 1;
    return 1;
}

void ColorImage::UpdateRegionStatistics() {
    for (ImageRegion& g : m_regions) {
        // Both limits go back to automatic, so limits set by hand are overwritten by the measured
        // extremes.
        g.automaticUpper = 1;
        g.automaticLower = 1;
        RectStatistics s{};
        if (GetRectStatistics(PixelRect{g.left, g.top, g.right, g.bottom}, s) != 0) {
            g.measuredMaximum = g.upperLimit = s.maximum;
            g.measuredMinimum = g.lowerLimit = s.minimum;
            g.mean = s.mean;
            g.deviation = s.deviation;
        } else {
            // All zeros mark a region without a counted pixel; SetRegionLimits recognises it by
            // its two measured zeros.
            g.measuredMaximum = g.measuredMinimum = g.upperLimit = g.lowerLimit = g.mean = g.deviation = 0.0f;
        }
    }
}

ColorImage::Limits ColorImage::LimitsInUse(const ImageRegion& g) const {
    // Each side is chosen on its own: an automatic upper limit can stand beside a fixed lower one.
    // RenderImage handles the case where such a pair crosses.
    return Limits{g.automaticUpper != 0 ? g.measuredMaximum : g.upperLimit,
                  g.automaticLower != 0 ? g.measuredMinimum : g.lowerLimit};
}

int ColorImage::GetRegionLimits(int region, Limits& limits) const {
    // Region numbers start at 1; anything outside the list gives 7.
    if (region < 1 || region > int(m_regions.size())) return 7;
    limits = LimitsInUse(m_regions[std::size_t(region - 1)]);
    return 0;
}

int ColorImage::SetRegionLimits(int region, const Limits& limits) {
    if (region < 1 || region > int(m_regions.size())) return 7;
    ImageRegion& g = m_regions[std::size_t(region - 1)];
    // A region with both extremes at 0 counts as unmeasured and gets limits of 0 whatever was
    // asked for. Otherwise the limits are stored, but they take effect only on a side whose
    // automatic mode is off.
    const bool unmeasured = g.measuredMaximum == 0.0f && g.measuredMinimum == 0.0f;
    g.upperLimit = unmeasured ? 0.0f : limits.upper;
    g.lowerLimit = unmeasured ? 0.0f : limits.lower;
    return 0;
}

int ColorImage::SetRegionLimitModes(int region, int automaticUpper, int automaticLower) {
    if (region < 1 || region > int(m_regions.size())) return 7;
    m_regions[std::size_t(region - 1)].automaticUpper = automaticUpper;
    m_regions[std::size_t(region - 1)].automaticLower = automaticLower;
    return 0;
}

int ColorImage::BuildColorTable(int grey) {
    if (grey != 0) {
        for (std::uint32_t i = 0; i < 256; ++i)
            m_colorTable[i] = i * 0x010101u;
    } else {
        struct Rgb3 {
            int r, g, b;
        };
        // Blue, cyan, green, yellow, red: four segments of 64 entries. Dividing by 63 lets each
        // segment reach its end colour, so entries 63 and 64 are both cyan. Entry 21 has green 255
        // x 21 / 63 = 85.
        const Rgb3 stops[] = {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
        for (int segment = 0; segment < 4; ++segment) {
            const Rgb3 s = stops[segment], e = stops[segment + 1];
            for (int j = 0; j < 64; ++j)
                m_colorTable[std::size_t(segment * 64 + j)] =
                    Rgb(s.r + RoundHalfAway(double(e.r - s.r) * j / 63.0),
                        s.g + RoundHalfAway(double(e.g - s.g) * j / 63.0),
                        s.b + RoundHalfAway(double(e.b - s.b) * j / 63.0));
        }
    }
    // Starts as a full copy, so entries beyond the level count keep their colour; RenderImage
    // relies on entry 255.
    m_levelTable = m_colorTable;
    const int n = m_display.levels;
    if (n < 1) return 4;
    // Spreads the levels over the table, each taking the last colour of its share. With 4 levels,
    // entries 0 to 3 take colours 63, 127, 191 and 255.
    for (int k = 0; k < std::min(n, 256); ++k)
        m_levelTable[std::size_t(k)] = m_colorTable[std::size_t((long long)(k + 1) * 256 / n - 1)];
    return 0;
}

std::uint32_t ColorImage::ColorForValue(std::size_t i, const Limits& limits) {
    const std::int16_t flag = m_flags[i];
    if (flag & FlagOver) {
        // Rendering replaces -FLT_MAX in the working plane by a limit. From then on only m_flags
        // tells that this pixel holds no measured value.
        m_working[i] = limits.upper;
        return m_display.overColor;
    }
    if (flag & (FlagUnder | FlagError)) {
        m_working[i] = limits.lower;
        return (flag & FlagUnder) ? m_display.underColor : m_display.errorColor;
    }
    const int n = m_display.levels;
    // With limits 0 and 100 and 4 levels the step is 25: a value of 60 gives 2.4, so level 2. A
    // value of 100 gives 4 and is held at the last level, 3.
    const float step = (limits.upper - limits.lower) / float(n);
    int level = 0;
    if (step != 0.0f && !(limits.upper == 0.0f && limits.lower == 0.0f)) {
        // Compared as a float before the cast, because converting a quotient too large for int is
        // undefined. Values under the lower limit stay at level 0.
        const float f = std::trunc((m_working[i] - limits.lower) / step);
        if (f >= 255.0f)
            level = 255;
        else if (f >= 1.0f)
            level = int(f);
    }
    const int top = std::min(n, 256) - 1;
    if (level >= top) return m_levelTable[std::size_t(top)];
    return m_levelTable[std::size_t(std::max(level, 0))];
}

int ColorImage::RenderImage(std::uint8_t* bits, int mode) {
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    if (bits == nullptr || m_flags.size() < n || m_working.size() < n || m_display.levels == 0) return 7;
    if (m_labels.size() < n && !Allocate(m_labels, n)) return 7;
    const std::size_t stride = std::size_t(BitmapStride());
    for (int row = 0; row < m_height; ++row) {
        std::uint8_t* line = bits + std::size_t(m_height - 1 - row) * stride;
        // Clears the whole line, including any bytes beyond the last pixel.
        std::fill(line, line + stride, std::uint8_t{0});
        for (int column = 0; column < m_width; ++column) {
            const std::size_t i = std::size_t(row) * std::size_t(m_width) + std::size_t(column);
            std::uint32_t color = 0;
            // Any other mode leaves the image black.
            if (mode == 0 || mode == 2 || mode == 1) {
                Limits limits{m_display.upperLimit, m_display.lowerLimit};
                bool done = false;
                if (mode == 1) {
                    const std::int32_t k = m_labels[i];
                    // In mode 1 a pixel outside every region stays black, and the spot and mask
                    // colours are not applied to it either.
                    if (k <= 0 || k > int(m_regions.size())) {
                        done = true;
                    } else {
                        const ImageRegion& g = m_regions[std::size_t(k - 1)];
                        limits = LimitsInUse(g);
                        // The measured maximum lies below the fixed lower limit, for example 40
                        // against 50, so the whole region takes the lowest colour. The branch
                        // after it mirrors this: a measured minimum above the fixed upper limit
                        // gives the highest colour.
                        if (g.automaticUpper != 0 && g.automaticLower == 0 && limits.upper < limits.lower) {
                            color = m_levelTable[0];
                            done = true;
                        } else if (g.automaticLower != 0 && g.automaticUpper == 0 &&
                                   limits.upper < limits.lower) {
                            color = m_levelTable[255];
                            done = true;
                        }
                    }
                }
                // The colour of excluded spot pixels comes before the mask, and the mask before
                // the value colour.
                if (!done && m_display.showExcludedSpots != 0 && m_spotResultsShown != 0 &&
                    IsExcludedSpotPixel(column, row) != 0) {
                    color = m_display.excludedSpotColor;
                    done = true;
                }
                if (!done)
                    color = (!m_mask.empty() && m_mask[i] != 0) ? m_maskColor : ColorForValue(i, limits);
            }
            // Bitmap pixels hold blue, green and red in this order, the reverse of the packed
            // colour.
            line[column * 3] = std::uint8_t(color >> 16);
            line[column * 3 + 1] = std::uint8_t(color >> 8);
            line[column * 3 + 2] = std::uint8_t(color);
        }
    }
    return 0;
}

namespace {

// trunc(extent / wanted + 0.5) x 4, at least 1.
int CellEdge(int extent, int wanted) {
    // For an extent of 980 and 100 wanted, 9.8 + 0.5 is cut to 10, which gives an edge of 40. For
    // 100 and 300 the quotient is cut to 0, and the edge becomes 1 so that CellCount never divides
    // by zero.
    const double quotient = double(extent) / double(std::max(wanted, 1));
    const int cell = int(quotient + 0.5) * 4;
    return cell > 0 ? cell : 1;
}

int CellCount(int extent, int cell) {
    // Rounded up, so a last partial cell counts too: 980 with an edge of 40 gives 25 cells, the
    // last one 20 wide.
    return extent > 0 ? (extent + cell - 1) / cell : 0;
}

} // namespace

ColorImage::GridSize ColorImage::SampleGridValues(const PixelRect& area, GridSize wanted, float* out) const {
    // Right and bottom lie outside the area here and in MeanOfRect, whereas GetRectStatistics
    // includes them.
    const int extentX = area.right - area.left, extentY = area.bottom - area.top;
    const int w = CellEdge(extentX, wanted.columns), h = CellEdge(extentY, wanted.rows);
    const GridSize grid{CellCount(extentX, w), CellCount(extentY, h)};
    // Called with null, it only reports the grid size. The buffer for the real call needs columns
    // x rows floats and is filled row by row.
    if (out == nullptr) return grid;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const PixelRect cell{area.left + c * w, area.top + r * h,
                                 std::min(area.left + (c + 1) * w, area.right),
                                 std::min(area.top + (r + 1) * h, area.bottom)};
            *out++ = MeanOfRect(cell);
        }
    return grid;
}

float ColorImage::MeanOfRect(const PixelRect& rect) const {
    const std::size_t n = std::size_t(m_width) * std::size_t(m_height);
    if (m_value.size() < n || rect.right <= rect.left || rect.bottom <= rect.top) return ErrorValue;
    double sum = 0.0;
    for (int row = rect.top; row < rect.bottom; ++row)
        for (int column = rect.left; column < rect.right; ++column) {
            if (row < 0 || column < 0 || row >= m_height || column >= m_width) {
                // A pixel off the image adds -1 and still counts in the divisor: two pixels of 5
                // and two off the image give (10 - 2) / 4 = 2.
                sum -= 1.0;
                continue;
            }
            const float v = m_value[std::size_t(row) * std::size_t(m_width) + std::size_t(column)];
            // One sentinel decides the whole cell, and the first in row order wins. This is why
            // m_value is read, not the working plane.
            if (IsSentinel(v)) return v;
            sum += v;
        }
    const double count = double(rect.right - rect.left) * double(rect.bottom - rect.top);
    return float(sum / count);
}

int ColorImage::GetXyzAt(int column, int row, float out[3]) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height) return 7;
    // Without planes the result is 0 as well, but out is not written; callers have to preset it.
    if (m_planes == nullptr) return 0;
    const std::size_t i = std::size_t(row) * std::size_t(m_width) + std::size_t(column);
    out[0] = m_planes[i];
    out[1] = m_planes[m_planeStride + i];
    out[2] = m_planes[2 * m_planeStride + i];
    return 0;
}

int ColorImage::EvaluateSpots(const SpotLayoutDef* layout, const EvalRangeDef* ranges,
                              const std::vector<tagSpotAdvanceSettingEval_define>* settings, float scale) {
    if (layout == nullptr || ranges == nullptr) return 7;
    // Refilled in place: a fresh 7.7 MB map each evaluation costs its page faults again.
    if (!Allocate(m_spotMap, std::size_t(m_width) * std::size_t(m_height) * 2)) return 1;
    // The map holds two numbers for each pixel, the 0-based range and the 1-based spot, so a spot
    // number of 0 means no spot.
    m_spotResults.clear();
    // The instance only reads the definition here.
    SpotLayoutInstance instance(const_cast<SpotLayoutDef*>(layout));
    instance.SetScale(scale);
    // The stored count may disagree with the list, so the smaller one holds: a count of 5 with
    // three entries evaluates three.
    const std::size_t count =
        std::min<std::size_t>(std::size_t(std::max<int>(ranges->rangeCount, 0)), ranges->ranges.size());
    for (std::size_t r = 0; r < count; ++r) {
        // A copy, so scaling it for this image leaves the caller's definition unchanged.
        tagEvalRangeRect rect = ranges->ranges[r];
        if (ranges->rangeMode != 1) ScaleEvalRangeRect(m_width, &rect, scale);
        instance.SetArea(rect);
        RangeSpotResults results;
        results.rangeNumber = std::int32_t(r + 1);
        results.left = rect.left;
        results.top = rect.top;
        const int result = EvaluateRangeSpots(&instance, settings, results);
        // Stops at the first failing range. The results of earlier ranges stay in the list, and
        // the failed one is not added.
        if (result != 0) return result;
        m_spotResults.push_back(std::move(results));
    }
    return 0;
}

int ColorImage::EvaluateRangeSpots(const SpotLayoutInstance* instance,
                                   const std::vector<tagSpotAdvanceSettingEval_define>* settings,
                                   RangeSpotResults& results) {
    if (instance == nullptr) return 7;
    results.spots.clear();
    // Range numbers start at 1; the settings list and the spot map use r - 1.
    const int r = results.rangeNumber;
    // The library reads the image's own planes, which lie the library's fixed distance apart.
    if (m_planes != nullptr && m_planeStride != kPlaneStride) return 1;
    const float* planes = m_planes;
    const tagEvalRangeRect area = instance->GetArea();
    const int count = instance->GetSpotCount();
    for (int s = 0; s < count; ++s) {
        const tagSpotAdvanceSettingSpot_define* setting = nullptr;
        if (settings != nullptr && r >= 1 && std::size_t(r - 1) < settings->size() &&
            std::size_t(s) < (*settings)[std::size_t(r - 1)].spots.size())
            setting = &(*settings)[std::size_t(r - 1)].spots[std::size_t(s)];
        // Each spot needs its own setting, so a settings list that is null or too short ends the
        // evaluation with 1.
        if (setting == nullptr) return 1;
        SpotResult spot;
        spot.spotNumber = s + 1;
        spot.exclusionOn = setting->invalidPixelOn;
        spot.userCalibrationOn = setting->userCalibrationOn;
        // The smallest normal float and the largest float, so that the first usable pixel normally
        // replaces both. A spot without usable pixels keeps a minimum above its maximum, and one
        // whose X values are all 0 keeps the tiny start value as its maximum.
        spot.maximumY = spot.maximumX = spot.maximumZ = 1.1754944e-38f;
        spot.minimumY = spot.minimumX = spot.minimumZ = 3.4028235e38f;
        const int shape = instance->GetSpotShape(s);
        SpotRegion region;
        instance->GetSpotRegion(s, &region);
        PixelRect box = instance->GetSpotRect(s);
        // Intersected with the image rather than clamped to it, so that a spot wholly off the image
        // gets no pixels instead of the edge pixel.
        box.left = std::max({box.left, 0, std::int32_t(area.left)});
        box.top = std::max({box.top, 0, std::int32_t(area.top)});
        box.right = std::min({box.right, m_width - 1, std::int32_t(area.right)});
        box.bottom = std::min({box.bottom, m_height - 1, std::int32_t(area.bottom)});
        // An empty intersection gives ErrorValue for every quantity and leaves the map alone, but
        // the spot is still added so that spot numbers match positions in the list.
        if (box.left > box.right || box.top > box.bottom) {
            std::fill(std::begin(spot.values.value), std::end(spot.values.value), ErrorValue);
        } else {
            // Centre and radius come from the clipped box, the radius from its width alone. For
            // columns 10 to 13 the centre is 12 and half is 1.5, so on the centre row column 10
            // falls outside, as 4 exceeds 2.25.
            const int cx = int((box.left + box.right) * 0.5 + 0.5),
                      cy = int((box.top + box.bottom) * 0.5 + 0.5);
            const float half = float(box.right - box.left) * 0.5f;
            // box lies within the image here, so the planes are read directly
            const float* X = planes;
            const float* Y = planes != nullptr ? planes + m_planeStride : nullptr;
            const float* Z = planes != nullptr ? planes + 2 * m_planeStride : nullptr;
            const float radius2 = half * half;
            for (int row = box.top; row <= box.bottom; ++row)
                for (int column = box.left; column <= box.right; ++column) {
                    // Shape 1 is tested as a circle, every other shape through its region.
                    const bool inside = shape == 1 ? radius2 >= float((column - cx) * (column - cx)) +
                                                                    float((row - cy) * (row - cy))
                                                   : region.Contains(column, row);
                    if (!inside) continue;
                    const std::size_t i = std::size_t(row) * std::size_t(m_width) + std::size_t(column);
                    // Written before the sentinel test, so the pixel belongs to the spot even when
                    // it has no usable value. Where spots overlap, the later one takes the pixel.
                    m_spotMap[i * 2] = r - 1;
                    m_spotMap[i * 2 + 1] = s + 1;
                    float xyz[3] = {0.0f, 0.0f, 0.0f};
                    if (X != nullptr) xyz[0] = X[i], xyz[1] = Y[i], xyz[2] = Z[i];
                    if (IsSentinel(xyz[0]) || IsSentinel(xyz[1]) || IsSentinel(xyz[2])) continue;
                    spot.maximumX = std::max(spot.maximumX, xyz[0]);
                    spot.minimumX = std::min(spot.minimumX, xyz[0]);
                    spot.maximumY = std::max(spot.maximumY, xyz[1]);
                    spot.minimumY = std::min(spot.minimumY, xyz[1]);
                    spot.maximumZ = std::max(spot.maximumZ, xyz[2]);
                    spot.minimumZ = std::min(spot.minimumZ, xyz[2]);
                }
            std::fill(std::begin(spot.values.value), std::end(spot.values.value), UnderRangeValue);
            UserCalibrationData calibration{};
            ConvertUserCalibData(&calibration, &setting->userCalib);
            // Loaded once into a local, so the pointer tested is also the pointer called, even if
            // another thread binds a new one in between.
            if (const SpotValuesCalculation calculate = g_spotValues.load()) {
                SpotColorValues out{};
                std::fill(std::begin(out.value), std::end(out.value), UnderRangeValue);
                if (planes != nullptr)
                    calculate(planes, m_width, box.left, box.top, box.right, box.bottom, shape, &region, &out,
                              m_illuminanceUnit, m_evFactor, setting->invalidPixelOn,
                              setting->invalidPixelPlane, setting->thresholdPercent, &calibration);
                spot.values = out;
            }
        }
        spot.shape = shape;
        // The calculation above got the plane number as set; the stored copy is limited to 0 to 2,
        // and anything else becomes 0, which IsExcludedSpotPixel reads as Y.
        spot.exclusionPlane = setting->invalidPixelPlane >= 0 && setting->invalidPixelPlane <= 2
                                  ? setting->invalidPixelPlane
                                  : 0;
        spot.exclusionPercent = setting->thresholdPercent;
        if (const tagSpotData_define* shapeData = instance->GetSpot(s))
            for (int v = 0; v < int(shapeData->vertices.size()); ++v) {
                // Vertices are cut to whole pixels for the outline.
                const tagPoint p = instance->GetSpotVertex(s, v);
                spot.outline.push_back({std::int32_t(p.x), std::int32_t(p.y)});
            }
        results.spots.push_back(std::move(spot));
    }
    return 0;
}

int ColorImage::IsExcludedSpotPixel(int column, int row) const {
    if (m_spotMap.empty() || column < 0 || row < 0 || column >= m_width || row >= m_height) return 0;
    const std::size_t i = std::size_t(row) * std::size_t(m_width) + std::size_t(column);
    // The map may have been made for a smaller image, so its size is compared with this pixel's
    // position.
    if (m_spotMap.size() < (i + 1) * 2) return 0;
    const std::int32_t range = m_spotMap[i * 2], number = m_spotMap[i * 2 + 1];
    // Range and spot are checked against the results, since the map may refer to a range whose
    // evaluation failed and was never stored.
    if (number == 0 || range < 0 || std::size_t(range) >= m_spotResults.size()) return 0;
    const RangeSpotResults& results = m_spotResults[std::size_t(range)];
    if (number < 1 || std::size_t(number) > results.spots.size()) return 0;
    const SpotResult& spot = results.spots[std::size_t(number - 1)];
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (spot.exclusionOn == 0 || m_planes == nullptr || GetXyzAt(column, row, xyz) != 0) return 0;
    const int plane = spot.exclusionPlane;
    // Plane 1 is X, 2 is Z and 0 is Y; the maximum and minimum are chosen the same way.
    const float value = plane == 1 ? xyz[0] : plane == 2 ? xyz[2] : xyz[1];
    const float maximum = plane == 1 ? spot.maximumX : plane == 2 ? spot.maximumZ : spot.maximumY;
    const float minimum = plane == 1 ? spot.minimumX : plane == 2 ? spot.minimumZ : spot.minimumY;
    if (IsSentinel(value)) return 0;
    // Answered directly, so that rounding in the formula cannot leave out the spot's highest
    // pixel.
    if (spot.exclusionPercent == 100.0f) return 1;
    if (spot.exclusionPercent == 0.0f) return value == minimum ? 1 : 0;
    // The threshold lies the given percentage of the way from minimum to maximum: with 10, 110 and
    // 20 percent it is 30, and pixels up to and including 30 are excluded.
    return value <= minimum + (maximum - minimum) * spot.exclusionPercent / 100.0f ? 1 : 0;
}

} // namespace zy
