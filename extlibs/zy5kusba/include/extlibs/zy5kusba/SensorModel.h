#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace zy5k {

// Settings of the instrument that shape one capture.
struct CaptureSettings {
    int filter = 0;         // filter wheel: 0 Y, 1 X, 2 Z, 3 and 4 opaque
    int ndStep = 0;         // 0..6
    int exposureUs = 15625; // microseconds
    int gainIndex = 0;      // 0..2
    int accumulation = 1;   // reads summed into one raw value, 1..256
};

// Optics of an instrument whose channels are not ideal; its calibration set undoes exactly this.
//   vignetting: raw pixel (R, C) has sensitivity V = 1 - 0.2 * ((R - 499.5)^2 + (C - 499.5)^2) / (2 *
//   499.5^2) position shift: the X channel sees at (R + 1, C + 2) the scene point that Y sees at (R, C), the
//   Z channel at (R + 2, C - 1)
//   crosstalk: the channels measure C * (X, Y, Z) of the scene point they see
struct NonTrivialOptics {
    static constexpr double kVignetting = 0.2;
    static constexpr int kShiftX[2] = {2, 1};  // columns, rows
    static constexpr int kShiftZ[2] = {-1, 2}; // columns, rows
    static constexpr double kCrosstalk[3][3] = {{0.95, 0.04, 0.01}, {0.03, 0.94, 0.03}, {0.01, 0.05, 0.94}};
    static double Vignetting(int row, int column);
};

// The sensor of the simulated instrument: what one read of a pixel gives for a scene and the
// instrument's settings. Kept apart from the protocol so that a calibration set can be derived
// from the same formulas.
//
//   read = clip(darkOffset + darkCurrent * t_s * G_g + K * S_ch * (t_us / 16666.666) * T_nd * G_g)
//
// with clip to 0..16383 after rounding to the nearest count. S is the scene as the channel sees it
// (NonTrivialOptics when set). With a smear time, every read of column c, smear rows included, also
// gets K * mean over the rows of c of S * V * (smearUs / 16666.666) * T_nd * G_g: the light that falls on
// the column while the frame is shifted out.
class SensorModel {
public:
    static constexpr int kColumns = 1000;
    static constexpr int kRows = 1000;
    static constexpr int kSmearRows = 2;
    static constexpr int kRawRows = kRows + kSmearRows;
    static constexpr int kVideoSize = 500;
    static constexpr int kMaxRead = 16383;
    static constexpr double kReferenceExposureUs = 16666.666;
    static constexpr int kNdSteps = 7;
    static constexpr int kGainSteps = 3;
    static constexpr double kNdTransmission[kNdSteps] = {1.00, 0.50, 0.25, 0.12, 0.06, 0.03, 0.01};
    static constexpr double kGainFactor[kGainSteps] = {1.0, 2.0, 4.0};

    struct Parameters {
        double countsPerUnit = 10.0; // K: counts per scene unit per 16.667 ms at ND 0 and gain 0
        double darkOffset = 200.0;   // counts per read
        double darkCurrent = 20.0;   // counts per second at gain 0
        double readNoise = 2.0;      // standard deviation per read, counts; used only with noise on
        double smearUs = 0.0;        // vertical transfer time that smears each column; 0: none
    };
    enum class Optics { Identity, NonTrivial };

    SensorModel();

    const Parameters& parameters() const { return parameters_; }
    void setParameters(const Parameters& parameters) { parameters_ = parameters; }
    Optics optics() const { return optics_; }
    void setOptics(Optics optics) { optics_ = optics; }

    // A uniform field: the same X, Y, Z on every pixel.
    void setUniformScene(float x, float y, float z);
    // Planes of width x height, resampled bilinearly (pixel centres) to the sensor grid.
    // False, and the scene unchanged, for null planes or a size outside 1..16384.
    bool setScene(const float* x, const float* y, const float* z, int width, int height);
    // Planes already of the sensor's size (kRows x kColumns), copied as they are; false otherwise.
    bool setSensorSizedScene(const std::vector<float>& x, const std::vector<float>& y,
                             const std::vector<float>& z);

    // Scene value that filter position sees at a sensor pixel (0 for an opaque position).
    double sceneValue(int filter, int row, int column) const;
    // What filter position's channel measures at a sensor pixel, in scene units: the scene through
    // the optics (shift, crosstalk, vignetting); 0 for an opaque position.
    double signalOf(int filter, int row, int column) const;
    // Expected read before rounding and clipping, smear apart.
    double expectedRead(const CaptureSettings& settings, int row, int column) const;
    // Smear counts per read of every pixel of a column (image and smear rows).
    double smearOf(const CaptureSettings& settings, int column) const;
    // Dark level of one read (offset plus dark current), the value of an opaque or smear pixel.
    double darkLevel(const CaptureSettings& settings) const;
    // One noiseless read: rounded and clipped.
    static int clipRead(double value);

    // A raw capture: kRawRows x kColumns sums of settings.accumulation reads. Rows 0..999 are the
    // image, rows 1000 and 1001 the smear rows (dark level only). rng null: no noise.
    void captureRaw(const CaptureSettings& settings, std::int32_t* destination, std::mt19937_64* rng) const;
    // A video frame: kVideoSize x kVideoSize single reads, pixel (r, c) from sensor (2r, 2c).
    void captureVideo(const CaptureSettings& settings, std::uint16_t* destination,
                      std::mt19937_64* rng) const;

private:
    // Per-capture constants of the read formula, so that captures and expectedRead share one order
    // of operations.
    struct Factors {
        double dark, exposure, transmission, gain;
    };
    Factors factorsOf(const CaptureSettings& settings) const;
    double readOf(double scene, const Factors& factors) const {
        return factors.dark +
               parameters_.countsPerUnit * scene * factors.exposure * factors.transmission * factors.gain;
    }
    // The scene plane a filter position sees, or null for a uniform or opaque one.
    const float* planeFor(int filter) const;
    // Whether captures need the per-pixel path (optics or smear in effect).
    bool plainCapture() const { return optics_ == Optics::Identity && parameters_.smearUs <= 0.0; }
    // Signal plane (scene units) of one capture and the smear per read of each column.
    void signalPlane(const CaptureSettings& settings, std::vector<double>& signal,
                     std::vector<double>& smear) const;
    std::int64_t accumulate(double expected, int reads, std::mt19937_64* rng) const;

    Parameters parameters_;
    Optics optics_ = Optics::Identity;
    float uniform_[3] = {0.0f, 0.0f, 0.0f}; // X, Y, Z when no planes are set
    std::vector<float> planes_[3];          // X, Y, Z on the sensor grid, or empty
};

} // namespace zy5k
