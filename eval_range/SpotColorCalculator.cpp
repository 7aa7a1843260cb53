/*
 * Averages X, Y and Z over one spot's usable pixels and has the colour library derive the
 * remaining values from those means. CalculateForSdk turns a record's area-relative spot into an
 * image window and a membership region and passes both to Calculate, which does the pixel work.
 * The library is loaded at the start of a calculation and unloaded at its end, while an adopted
 * calibration stays in the object between calls.
 */
#include "eval_range/SpotColorCalculator.h"

#include "eval_range/SpotLayout.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

namespace zy {

namespace {

void FillAll(SpotColorValues& out, float value) {
    std::fill(std::begin(out.value), std::end(out.value), value);
}

// The visited pixels: the window plus one row above and one column left, kept inside the image.
struct Visit {
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
};

// A window of 10..19 is visited from 9 to 19; whether a pixel of the extra row or column counts is
// left to the spot's Contains.
Visit VisitedPixels(const PixelRect& w, int N) {
    return Visit{std::max(w.left - 1, 0), std::max(w.top - 1, 0), std::min(w.right, N - 1),
                 std::min(w.bottom, N - 1)};
}

} // namespace

bool SpotColorCalculator::Calculate(const Request& r, SpotColorValues& out) {
    // Filled before the checks, so an early return or a spot without usable pixels leaves
    // under-range values rather than old data.
    FillAll(out, zy::UnderRangeValue);
    if (r.xyz == nullptr || r.spot == nullptr || r.N < 1 || r.N > zy::XyzWidth) return false;
    if (!m_library.Load()) m_library.Unload(); // averages still go out; the other values stay under-range
    const bool loaded = m_library.IsLoaded();
    m_library.SetIlluminanceUnit(r.illuminanceUnit);

    const bool calibrate = r.calibration != nullptr && r.calibration->kind != 0;
    if (calibrate) m_calibration.Adopt(*r.calibration);

    const float* X = r.xyz;
    const float* Y = r.xyz + zy::XyzPlaneValues;
    const float* Z = r.xyz + 2 * zy::XyzPlaneValues;
    const float* chosen = r.plane == 1 ? X : r.plane == 2 ? Z : Y;
    const Visit v = VisitedPixels(r.window, r.N);
    // A pixel counts only when all three planes hold a real value, so the three means share one
    // set of pixels.
    const auto usable = [&](int x, int y, std::size_t i) {
        return r.spot->Contains(x, y) && !zy::IsSentinel(X[i]) && !zy::IsSentinel(Y[i]) &&
               !zy::IsSentinel(Z[i]);
    };

    bool excludeAll = false;
    float excludeAtOrBelow = -FLT_MAX;
    bool excludeSome = false;
    if (r.exclusionOn != 0 && !v.empty()) {
        // 100 percent or more leaves count at 0, so the values stay under-range; 0 percent
        // excludes nothing.
        if (r.percent >= 100.0f) {
            excludeAll = true;
        } else if (r.percent != 0.0f) {
            float lowest = 3.4028235e38f, highest = 1.1754944e-38f;
            for (int y = v.top; y <= v.bottom; ++y)
                for (int x = v.left; x <= v.right; ++x) {
                    const std::size_t i = std::size_t(y) * std::size_t(r.N) + std::size_t(x);
                    if (!usable(x, y, i)) continue;
                    lowest = std::min(lowest, chosen[i]);
                    highest = std::max(highest, chosen[i]);
                }
            // With values from 10 to 110 and percent 25 the limit is 35, and pixels at 35 or below
            // are left out. The limit is measured on the chosen plane, but an excluded pixel is
            // missing from all three sums.
            excludeAtOrBelow = lowest + (highest - lowest) * r.percent / 100.0f;
            excludeSome = true;
        }
    }

    double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
    long long count = 0;
    if (!excludeAll && !v.empty()) {
        for (int y = v.top; y <= v.bottom; ++y)
            for (int x = v.left; x <= v.right; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(r.N) + std::size_t(x);
                if (!usable(x, y, i) || (excludeSome && chosen[i] <= excludeAtOrBelow)) continue;
                sumX += X[i];
                sumY += Y[i];
                sumZ += Z[i];
                ++count;
            }
    }
    if (count > 0) {
        float mX = float(sumX) / float(count);
        float mY = float(sumY) / float(count);
        float mZ = float(sumZ) / float(count);
        // Must run before the means are stored and passed on, so that the derived values rest on
        // the corrected X, Y, Z.
        if (calibrate) m_calibration.Apply(mX, mY, mZ);
        out[SpotColorValues::X] = mX;
        out[SpotColorValues::Y] = mY;
        out[SpotColorValues::Z] = mZ;
        m_library.FillColorValues(mX, mY, mZ, r.evFactor, out);
    }
    m_library.Unload();
    return loaded;
}

void SpotColorCalculator::CalculateForSdk(const float* xyz, int N, const PixelRect& area, SdkSpotRecord& spot,
                                          int illuminanceUnit, float evFactor, SpotColorValues& out) {
    SpotRegion region = SpotLayout::CreateSpotRegion(spot, 1.0f);
    PixelRect box = SpotLayout::GetSpotBounds(spot, 1.0f);
    // The spot's geometry is relative to its area; region and box move together into image
    // coordinates, where the window and the pixel test work.
    region.Offset(area.left, area.top);
    box.left += area.left;
    box.right += area.left;
    box.top += area.top;
    box.bottom += area.top;

    // The pixels of the spot's box that lie in the image and in the area (all inclusive).
    const PixelRect window{std::max({box.left, 0, area.left}), std::max({box.top, 0, area.top}),
                           std::min({box.right, N - 1, area.right}),
                           std::min({box.bottom, N - 1, area.bottom})};
    if (xyz == nullptr || N < 1 || window.left > window.right || window.top > window.bottom) {
        FillAll(out, zy::ErrorValue);
    } else {
        // An ellipse takes the circle test of its whole box, so a spot cut by an edge keeps its place
        // and size; only the visited pixels are cut.
        const SpotRegion circle = SpotRegion::MakeCircle(box);
        // Exclusion and calibration keep their defaults, so this path applies neither.
        Request request;
        request.xyz = xyz;
        request.N = N;
        request.window = window;
        request.spot = spot.shape == SdkSpotRecord::Ellipse ? &circle : &region;
        request.illuminanceUnit = illuminanceUnit;
        request.evFactor = evFactor;
        Calculate(request, out);
    }
    spot.values = out;
}

} // namespace zy
