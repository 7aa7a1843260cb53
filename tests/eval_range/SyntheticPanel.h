#pragma once

#include <cmath>
#include <random>
#include <vector>

// A luminance plane showing a grid of bright displays on a dark field, turned about the plane's
// centre, with noise from a fixed seed.
struct SyntheticPanel {
    int N = 200;
    int rows = 1, columns = 1;
    double originX = 20, originY = 20; // top-left of the first display before turning
    double width = 40, height = 30;    // of each display
    double pitchX = 60, pitchY = 50;
    double angleDegrees = 0.0;
    float bright = 100.0f, dark = 2.0f, noise = 0.0f;
    unsigned seed = 7;

    std::vector<float> Plane() const {
        std::vector<float> plane(std::size_t(N) * N);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
        const double a = -angleDegrees * M_PI / 180.0, c = N / 2.0;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Turn the pixel centre back into the unturned grid.
                const double dx = x + 0.5 - c, dy = y + 0.5 - c;
                const double ux = c + dx * std::cos(a) - dy * std::sin(a);
                const double uy = c + dx * std::sin(a) + dy * std::cos(a);
                bool inside = false;
                for (int r = 0; r < rows && !inside; ++r)
                    for (int k = 0; k < columns && !inside; ++k) {
                        const double l = originX + k * pitchX, t = originY + r * pitchY;
                        inside = ux >= l && ux < l + width && uy >= t && uy < t + height;
                    }
                plane[std::size_t(y) * N + x] = (inside ? bright : dark) + noise * jitter(random);
            }
        return plane;
    }

    // Centre of display (r, k) after turning.
    void Centre(int r, int k, double& x, double& y) const {
        const double a = angleDegrees * M_PI / 180.0, c = N / 2.0;
        const double ux = originX + k * pitchX + width / 2 - c, uy = originY + r * pitchY + height / 2 - c;
        x = c + ux * std::cos(a) - uy * std::sin(a);
        y = c + ux * std::sin(a) + uy * std::cos(a);
    }
};
