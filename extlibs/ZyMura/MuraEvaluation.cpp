/*
 * Rates the unevenness of a displayed image from its X, Y and Z planes. The trim is copied out
 * together with a mask of usable pixels, and each later stage skips the pixels outside that mask.
 * The values become CIELAB, a wide Gaussian supplies the local background, and two measures
 * follow: the gradient for edges and the distance from the background for uneven areas. These are
 * reduced to areas, maxima and weighted indices, and drawn into four pictures. Step numbers go to
 * the report callback along the way, and the outputs are assigned at the very end.
 */
#include "extlibs/ZyMura/MuraEvaluation.h"

#include "extlibs/ZyMura/GaussianLowPass.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zy::mura {
namespace {

// Every mark lies at or below ErrorValue; real measurements never do.
bool Usable(float v) {
    // Positive infinity would pass the comparison alone, and one such value would spoil the sums
    // and the common white.
    return std::isfinite(v) && v > ErrorValue;
}

// The CIE function: a cube root above (6/29)^3, about 0.00886, and a straight line below it. Both
// give 6/29 at the joint, and zero gives 4/29, which makes L* 0.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

std::uint8_t Byte(double v) {
    // Rounds first and then saturates, so 255.6 becomes 255 and -3 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

struct Trim {
    int left, top, width, height;
    std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
};

// Median of nine by the 19-exchange network.
float MedianOf9(float* p) {
    auto sort2 = [](float& a, float& b) {
        if (a > b) std::swap(a, b);
    };
    // The first nine exchanges sort each of the three triples.
    sort2(p[1], p[2]);
    sort2(p[4], p[5]);
    sort2(p[7], p[8]);
    sort2(p[0], p[1]);
    sort2(p[3], p[4]);
    sort2(p[6], p[7]);
    sort2(p[1], p[2]);
    sort2(p[4], p[5]);
    sort2(p[7], p[8]);
    // The next eight leave the largest of the three minima in p[6], the smallest of the three
    // maxima in p[2] and the median of the three middles in p[4].
    sort2(p[0], p[3]);
    sort2(p[5], p[8]);
    sort2(p[4], p[7]);
    sort2(p[3], p[6]);
    sort2(p[1], p[4]);
    sort2(p[2], p[5]);
    sort2(p[4], p[7]);
    // The median of those three is the median of all nine. The other elements end in no useful
    // order, so the caller has to pass a scratch array.
    sort2(p[4], p[2]);
    sort2(p[6], p[4]);
    sort2(p[4], p[2]);
    return p[4];
}

// 3 x 3 median over the usable neighbours of each usable pixel.
void Median3x3(std::vector<float>& plane, const std::vector<std::uint8_t>& valid, int w, int h) {
    // Neighbours are read from a copy; otherwise pixels already filtered would feed into the ones
    // after them.
    const std::vector<float> src = plane;
    std::array<float, 9> v{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!valid[i]) continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const std::size_t j = static_cast<std::size_t>(yy) * w + xx;
                    if (valid[j]) v[n++] = src[j];
                }
            // A full neighbourhood takes the fixed network; pixels at the border or beside a gap
            // take the general path. There n is at least 1, because the pixel itself is usable.
            if (n == 9) {
                plane[i] = MedianOf9(v.data());
                continue;
            }
            std::nth_element(v.begin(), v.begin() + n / 2, v.begin() + n);
            float m = v[n / 2];
            // An even count averages the two middle values: for 1, 2, 4, 9 nth_element puts 4 at
            // index 2, the largest before it is 2, and the median is 3.
            if (n % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + n / 2)) / 2;
            plane[i] = m;
        }
}

// Gradient magnitude per pixel (central differences, one-sided next to a gap or the border),
// scaled to units per arcminute on each axis.
void Gradient(const std::vector<float>& p, const std::vector<std::uint8_t>& valid, int w, int h,
              double perArcminX, double perArcminY, std::vector<float>& out) {
    out.assign(p.size(), 0.0f);
    auto diff = [&](std::size_t i, std::size_t prev, std::size_t next, bool hasPrev, bool hasNext) -> double {
        // The border flag is tested first, because at the border the neighbour's index may wrap or
        // lie in another row and must not be read.
        hasPrev = hasPrev && valid[prev];
        hasNext = hasNext && valid[next];
        // For 10, 11, 14 the middle pixel gets (14 - 10) / 2 = 2. If the 10 were a gap, it would
        // get 14 - 11 = 3; with no usable neighbour on the axis it gets 0.
        if (hasPrev && hasNext) return (p[next] - p[prev]) / 2.0;
        if (hasNext) return p[next] - p[i];
        if (hasPrev) return p[i] - p[prev];
        return 0.0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!valid[i]) continue;
            const double gx = diff(i, i - 1, i + 1, x > 0, x + 1 < w) * perArcminX;
            const double gy = diff(i, i - w, i + w, y > 0, y + 1 < h) * perArcminY;
            out[i] = static_cast<float>(std::sqrt(gx * gx + gy * gy));
        }
}

void Put(RgbPicture& pic, std::size_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    pic.rgb[3 * i] = r;
    pic.rgb[3 * i + 1] = g;
    pic.rgb[3 * i + 2] = b;
}

void Allocate(RgbPicture& pic, int w, int h) {
    pic.width = w;
    pic.height = h;
    // The zero fill is what leaves the gaps black, since the drawing loop skips them.
    pic.rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
}

} // namespace

MuraStatus EvaluateMura(const MuraPlanes& planes, const MuraSettings& s, MuraResults& results,
                        MuraPictures& pictures, StepReport report, void* context) {
    auto step = [&](int n) {
        if (report) report(context, n);
    };
    step(0);
    if (planes.size <= 0 || !planes.X || !planes.Y || !planes.Z) return MuraStatus::NoImages;
    // The planes are square: each must hold size x size floats, row after row.
    const int n = planes.size;
    // Passing this test guarantees a width and height of at least 1, so the divisions by w and h
    // further down are sound. The default trim needs planes of at least 980 x 980.
    if (s.trimLeft < 0 || s.trimTop < 0 || s.trimRight >= n || s.trimBottom >= n ||
        s.trimLeft > s.trimRight || s.trimTop > s.trimBottom)
        return MuraStatus::TrimOutside;
    // The negated comparisons also reject NaN; infinities need the separate tests.
    if (!(s.operationWidth > 0) || !(s.operationHeight > 0) || !(s.operationDistance > 0) ||
        !std::isfinite(s.operationWidth) || !std::isfinite(s.operationHeight) ||
        !std::isfinite(s.operationDistance))
        return MuraStatus::BadSizes;
    const Trim t{s.trimLeft, s.trimTop, s.trimRight - s.trimLeft + 1, s.trimBottom - s.trimTop + 1};
    const int w = t.width, h = t.height;
    const std::size_t count = t.Count();

    // 1: the trim, with its usable pixels.
    std::vector<float> X(count), Y(count), Z(count);
    std::vector<std::uint8_t> valid(count, 0);
    std::size_t validCount = 0;
    double sumX = 0, sumY = 0, sumZ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t src = static_cast<std::size_t>(t.top + y) * n + (t.left + x);
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float px = planes.X[src], py = planes.Y[src], pz = planes.Z[src];
            // One bad component drops the whole pixel, so a single mask serves all three planes
            // and what is derived from them.
            if (!Usable(px) || !Usable(py) || !Usable(pz)) continue;
            X[i] = px;
            Y[i] = py;
            Z[i] = pz;
            valid[i] = 1;
            ++validCount;
            sumX += px;
            sumY += py;
            sumZ += pz;
        }
    step(1);
    if (validCount == 0) return MuraStatus::NoValidPixel;

    // 2: optional median pre-filter.
    if (s.medianFilter != 0) {
        Median3x3(X, valid, w, h);
        Median3x3(Y, valid, w, h);
        Median3x3(Z, valid, w, h);
    }
    step(2);

    // 3: CIELAB against the reference white. The common white is the trim's mean, so its mean has
    // L* 100 whatever the luminance.
    double Xn = s.referenceX, Yn = s.referenceY, Zn = s.referenceZ;
    // The sums were taken before the median filter, so switching the filter on or off does not
    // move the common white.
    if (s.useCommonValue != 0) {
        Xn = sumX / validCount;
        Yn = sumY / validCount;
        Zn = sumZ / validCount;
    }
    if (!(Xn > 0) || !(Yn > 0) || !(Zn > 0) || !std::isfinite(Xn) || !std::isfinite(Yn) || !std::isfinite(Zn))
        return MuraStatus::BadReference;
    std::vector<float> L(count, 0.0f), A(count, 0.0f), B(count, 0.0f), C(count, 0.0f);
    double sumL = 0, sumA = 0, sumB = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!valid[i]) continue;
        // A pixel equal to the white gives f = 1 three times, hence L* 100 and no colour. With all
        // three ratios at 0.125, f is 0.5 and L* is 42.
        const double fx = LabF(X[i] / Xn), fy = LabF(Y[i] / Yn), fz = LabF(Z[i] / Zn);
        L[i] = static_cast<float>(116 * fy - 16);
        A[i] = static_cast<float>(500 * (fx - fy));
        B[i] = static_cast<float>(200 * (fy - fz));
        C[i] = std::sqrt(A[i] * A[i] + B[i] * B[i]);
        sumL += L[i];
        sumA += A[i];
        sumB += B[i];
    }
    step(3);

    // 4: visual scale. Pixels per degree on each axis from the pitch and the viewing distance.
    const double tan1 = std::tan(std::numbers::pi / 180.0);
    // One degree covers distance x tan(1 degree). With the defaults and 980 columns that is 18.81
    // over a pitch of 0.3665, about 51.3 pixels.
    const double ppdX = s.operationDistance * tan1 / (s.operationWidth / w);
    const double ppdY = s.operationDistance * tan1 / (s.operationHeight / h);
    step(4);

    // 5-8: background, a Gaussian of one degree over the usable pixels.
    const double meanL = sumL / validCount, meanA = sumA / validCount, meanB = sumB / validCount;
    // The pixels per degree serve directly as sigma, so the defaults give a kernel radius of 154.
    // The mask's weights are computed once here and shared by the three planes, and valid must not
    // change from here on.
    MaskedLowPass lowPass(valid, w, h, ppdX, ppdY);
    std::vector<float> bgL, bgA, bgB;
    step(5);
    lowPass.Apply(L, meanL, bgL);
    step(6);
    lowPass.Apply(A, meanA, bgA);
    step(7);
    lowPass.Apply(B, meanB, bgB);
    step(8);

    // 9-10: edges.
    std::vector<float> gradL, gradC;
    // Dividing by 60 turns pixels per degree into pixels per arcminute. At 51.3 pixels per degree,
    // a slope of 0.3 L* per pixel becomes about 0.257 per arcminute, above the default threshold
    // of 0.217.
    Gradient(L, valid, w, h, ppdX / 60.0, ppdY / 60.0, gradL);
    step(9);
    Gradient(C, valid, w, h, ppdX / 60.0, ppdY / 60.0, gradC);
    step(10);

    // 11-12: deviations from the background.
    MuraResults r;
    std::size_t lEdges = 0, cEdges = 0, bright = 0, dark = 0, uneven = 0;
    double brightSum = 0, darkSum = 0, minDL = 0, maxDL = 0;
    double strongestBright = 0, strongestDark = 0, strongestColor = 0;
    std::vector<float> dL(count, 0.0f), dC(count, 0.0f);
    bool first = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!valid[i]) continue;
            const double dl = static_cast<double>(L[i]) - bgL[i];
            const double dc =
                std::hypot(static_cast<double>(A[i]) - bgA[i], static_cast<double>(B[i]) - bgB[i]);
            dL[i] = static_cast<float>(dl);
            dC[i] = static_cast<float>(dc);
            // The first usable pixel sets both limits. Starting from 0 would stretch the range:
            // deviations from 0.1 to 0.4 must give 0.3, not 0.4.
            if (first || dl < minDL) minDL = dl;
            if (first || dl > maxDL) maxDL = dl;
            first = false;
            // The maxima take in all usable pixels, whether or not they pass a threshold.
            r.maxLDiff = std::max(r.maxLDiff, std::abs(dl));
            r.maxC = std::max(r.maxC, dc);
            if (gradL[i] > s.lEdgeThreshold) ++lEdges;
            if (gradC[i] > s.cEdgeThreshold) ++cEdges;
            r.lEdgeMaxGradient = std::max(r.lEdgeMaxGradient, static_cast<double>(gradL[i]));
            r.cEdgeMaxGradient = std::max(r.cEdgeMaxGradient, static_cast<double>(gradC[i]));
            // A pixel counts as bright or dark but not both, so the two areas can be added below
            // without exceeding 1.
            if (dl > s.lBrightThreshold) {
                ++bright;
                brightSum += dl;
                // The strict comparison keeps the first pixel in row order when several are
                // equally strong.
                if (dl > strongestBright) {
                    strongestBright = dl;
                    r.brightPoint = {x, y};
                }
            } else if (dl < -s.lDarkThreshold) {
                ++dark;
                darkSum += -dl;
                if (-dl > strongestDark) {
                    strongestDark = -dl;
                    r.darkPoint = {x, y};
                }
            }
            if (dc > s.cDisparityThreshold) {
                ++uneven;
                if (dc > strongestColor) {
                    strongestColor = dc;
                    r.colorPoint = {x, y};
                }
            }
        }
    // Steps 11 and 12 share the loop above, so the callback sees 12 straight after 10.
    step(12);
    const double total = static_cast<double>(validCount);
    r.lEdgeCount = static_cast<double>(lEdges);
    r.lEdgeArea = lEdges / total;
    r.cEdgeCount = static_cast<double>(cEdges);
    r.cEdgeArea = cEdges / total;
    r.brightArea = bright / total;
    r.brightMax = strongestBright;
    // With no bright pixel the mean is 0 instead of 0 / 0.
    r.brightMean = bright ? brightSum / bright : 0.0;
    r.darkArea = dark / total;
    r.darkMax = strongestDark;
    r.darkMean = dark ? darkSum / dark : 0.0;
    r.unevenLArea = r.brightArea + r.darkArea;
    r.unevenLRange = maxDL - minDL;
    r.unevenCArea = uneven / total;

    // 13: the indices.
    const double terms[6] = {r.lEdgeArea, r.unevenLArea, r.maxLDiff, r.cEdgeArea, r.unevenCArea, r.maxC};
    for (int k = 0; k < 6; ++k)
        r.gmev += s.gmev[k] * terms[k];
    for (int k = 0; k < 3; ++k) {
        r.lev += s.lev[k] * terms[k];
        r.cev += s.cev[k] * terms[3 + k];
    }
    step(13);

    // 14: pictures. Edge pictures show L* in grey with the edge pixels marked; the uneven pictures
    // show the deviation, grey at none, marked where it passes its threshold. Gaps are black.
    MuraPictures p;
    Allocate(p.lEdge, w, h);
    Allocate(p.unevenL, w, h);
    Allocate(p.cEdge, w, h);
    Allocate(p.unevenC, w, h);
    // Maps twice the threshold to 255: at 2.0 a deviation of 1 becomes grey 64. The lower bound
    // keeps a threshold of 0 from dividing by zero.
    const double cScale = 255.0 / (2.0 * std::max(s.cDisparityThreshold, 1e-6));
    for (std::size_t i = 0; i < count; ++i) {
        if (!valid[i]) continue;
        // L* 100 maps to 255; brighter values saturate.
        const std::uint8_t grey = Byte(L[i] * 2.55);
        if (gradL[i] > s.lEdgeThreshold)
            Put(p.lEdge, i, 255, 0, 0);
        else
            Put(p.lEdge, i, grey, grey, grey);
        if (gradC[i] > s.cEdgeThreshold)
            Put(p.cEdge, i, 255, 255, 0);
        else
            Put(p.cEdge, i, grey, grey, grey);
        // Each L* unit is 64 grey levels around 128, so the scale is exhausted at a deviation of
        // about 2 either way.
        const std::uint8_t dev = Byte(128 + 64 * dL[i]);
        // Halving dev keeps the deviation visible inside the mark: +1 gives dev 192 and the colour
        // (255, 96, 96), -1 gives dev 64 and (32, 32, 255).
        if (dL[i] > s.lBrightThreshold)
            Put(p.unevenL, i, 255, dev / 2, dev / 2);
        else if (dL[i] < -s.lDarkThreshold)
            Put(p.unevenL, i, dev / 2, dev / 2, 255);
        else
            Put(p.unevenL, i, dev, dev, dev);
        const std::uint8_t cd = Byte(dC[i] * cScale);
        if (dC[i] > s.cDisparityThreshold)
            Put(p.unevenC, i, 255, 0, 255);
        else
            Put(p.unevenC, i, cd, cd, cd);
    }
    // This report comes before the outputs are assigned, so a callback must not expect to find
    // them filled.
    step(14);
    results = r;
    pictures = std::move(p);
    return MuraStatus::Done;
}

} // namespace zy::mura
