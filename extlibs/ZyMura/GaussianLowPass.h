#pragma once

#include <cstdint>
#include <vector>

namespace zy::mura {

// Truncated (3 sigma) normalised Gaussian kernel, centre first: weights[0..radius], the radius at
// most maxRadius (taps past a plane's size never reach a pixel). A sigma that is not positive gives
// the identity.
std::vector<float> GaussianHalfKernel(double sigma, int maxRadius = 1 << 20);

// Separable low-pass of a width x height plane with a symmetric half kernel; outside the plane
// counts as zero. The vertical pass runs along rows so that it vectorises.
void SeparableLowPass(const float* in, float* out, int width, int height, const std::vector<float>& halfX,
                      const std::vector<float>& halfY);

// A Gaussian low-pass of the usable pixels only: each output is the weighted mean of the usable
// pixels under the kernel, so that gaps and the border do not pull it (the plane's mean where the
// kernel holds none).
class MaskedLowPass {
public:
    MaskedLowPass(const std::vector<std::uint8_t>& valid, int width, int height, double sigmaX,
                  double sigmaY);
    // Values are taken about `mean` so that float sums stay exact on flat fields.
    void Apply(const std::vector<float>& plane, double mean, std::vector<float>& out);

private:
    const std::vector<std::uint8_t>& m_valid;
    int m_width;
    int m_height;
    std::vector<float> m_halfX;
    std::vector<float> m_halfY;
    std::vector<float> m_weightLow;
    std::vector<float> m_in;
};

} // namespace zy::mura
