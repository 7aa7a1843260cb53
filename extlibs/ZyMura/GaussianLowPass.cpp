/*
 * Low-passes a plane that has gaps. The constructor blurs the 0/1 mask once and keeps the result
 * as the kernel weight that falls on usable pixels; Apply then blurs the values with zeros in the
 * gaps and divides by that weight. Both go through the same separable blur, and both use m_in as
 * scratch, so one object can't run two Apply calls at the same time.
 */
#include "extlibs/ZyMura/GaussianLowPass.h"

#include <algorithm>
#include <cmath>

namespace zy::mura {

std::vector<float> GaussianHalfKernel(double sigma, int maxRadius) {
    // Written as a negation so that NaN also takes the identity.
    if (!(sigma > 0)) return {1.0f};
    // clamped in double: a sigma typed at the limits of the options would overflow the int
    const int radius =
        static_cast<int>(std::clamp(std::ceil(3.0 * sigma), 1.0, double(std::max(1, maxRadius))));
    // Sigma 2.5 gives radius 8 and nine weights. The radius is at least 1, even for a plane one
    // pixel wide.
    std::vector<double> w(static_cast<std::size_t>(radius) + 1);
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
        w[i] = std::exp(-0.5 * (i / sigma) * (i / sigma));
        // Only one side is stored, so the side taps count twice in the sum. Sigma 1 with radius 3
        // sums to about 2.506, which makes the centre weight about 0.399.
        sum += i == 0 ? w[i] : 2 * w[i];
    }
    std::vector<float> half(w.size());
    for (std::size_t i = 0; i < w.size(); ++i)
        half[i] = static_cast<float>(w[i] / sum);
    return half;
}

void SeparableLowPass(const float* in, float* out, int width, int height, const std::vector<float>& halfX,
                      const std::vector<float>& halfY) {
    const int rx = static_cast<int>(halfX.size()) - 1;
    const int ry = static_cast<int>(halfY.size()) - 1;
    // Horizontal: each row padded with zeros so the inner loop has no bounds tests.
    std::vector<float> padded(static_cast<std::size_t>(width + 2 * rx), 0.0f);
    std::vector<float> tmp(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const float* row = in + static_cast<std::size_t>(y) * width;
        // Only the middle is overwritten; the rx zeros on either side stay, so c[-rx] to c[width -
        // 1 + rx] can be read for each row.
        std::copy(row, row + width, padded.begin() + rx);
        float* __restrict dst = tmp.data() + static_cast<std::size_t>(y) * width;
        const float* __restrict c = padded.data() + rx;
        for (int x = 0; x < width; ++x)
            dst[x] = halfX[0] * c[x];
        for (int k = 1; k <= rx; ++k) {
            const float w = halfX[k];
            const float* __restrict left = c - k;
            const float* __restrict right = c + k;
            for (int x = 0; x < width; ++x)
                dst[x] += w * (left[x] + right[x]);
        }
    }
    // Vertical: whole rows at a time.
    for (int y = 0; y < height; ++y) {
        float* __restrict dst = out + static_cast<std::size_t>(y) * width;
        const float* __restrict centre = tmp.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            dst[x] = halfY[0] * centre[x];
        for (int k = 1; k <= ry; ++k) {
            const float w = halfY[k];
            // Skipping a row outside the plane has the same effect as the zero padding of the
            // horizontal pass.
            if (y - k >= 0) {
                const float* __restrict up = tmp.data() + static_cast<std::size_t>(y - k) * width;
                for (int x = 0; x < width; ++x)
                    dst[x] += w * up[x];
            }
            if (y + k < height) {
                const float* __restrict down = tmp.data() + static_cast<std::size_t>(y + k) * width;
                for (int x = 0; x < width; ++x)
                    dst[x] += w * down[x];
            }
        }
    }
}

// The mask is held by reference: it must outlive this object and keep its contents, because
// m_weightLow is computed from it only here.
MaskedLowPass::MaskedLowPass(const std::vector<std::uint8_t>& valid, int width, int height, double sigmaX,
                             double sigmaY)
    // Cut at the plane: the masked mean divides the kernel's scale out, so the result is the same
    // and a wide kernel (a long viewing distance over a fine pitch) costs no more than the plane.
    : m_valid(valid), m_width(width), m_height(height), m_halfX(GaussianHalfKernel(sigmaX, width - 1)),
      m_halfY(GaussianHalfKernel(sigmaY, height - 1)), m_weightLow(valid.size()), m_in(valid.size()) {
    for (std::size_t i = 0; i < valid.size(); ++i)
        m_in[i] = valid[i] ? 1.0f : 0.0f;
    SeparableLowPass(m_in.data(), m_weightLow.data(), width, height, m_halfX, m_halfY);
}

void MaskedLowPass::Apply(const std::vector<float>& plane, double mean, std::vector<float>& out) {
    const std::size_t count = m_valid.size();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_in[i] = m_valid[i] ? static_cast<float>(plane[i] - mean) : 0.0f;
    SeparableLowPass(m_in.data(), out.data(), m_width, m_height, m_halfX, m_halfY);
    // If the usable weight is 0.6 and the pixels under it all lie 3 above the mean, the blur gives
    // 1.8, and 1.8 / 0.6 restores 3.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = m_weightLow[i] > 0 ? static_cast<float>(out[i] / m_weightLow[i] + mean)
                                    : static_cast<float>(mean);
}

} // namespace zy::mura
