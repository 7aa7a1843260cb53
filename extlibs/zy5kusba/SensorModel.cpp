/*
 * Computes the counts a simulated sensor delivers for a scene, as raw frames of summed reads or as
 * half-resolution video frames. The scene is either one uniform colour or three full planes, and a
 * stored plane takes precedence over the uniform value. A capture looks up its exposure, filter
 * and gain factors once, turns the scene signal of each pixel into an expected read, and has it
 * clipped and summed, with noise if a generator is given. Optics and smear take a separate path
 * that first computes the signal of the whole sensor.
 */
#include "extlibs/zy5kusba/SensorModel.h"

#include <algorithm>
#include <cmath>

namespace zy5k {

namespace {

// Scene plane that a filter position passes: X, Y, Z planes are stored in that order.
int planeOfFilter(int filter) {
    // Filters 0 and 1 map to planes 1 and 0, so the mapping is its own inverse; signalOf uses this
    // to get back from a plane to its filter. Any other position gives -1, which callers treat as
    // no light, leaving only the dark level.
    switch (filter) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 2;
    default:
        return -1;
    }
}

int clampIndex(int value, int count) {
    return std::clamp(value, 0, count - 1);
}

} // namespace

// The squared distance is divided by that of a corner, so the factor is 1 at the centre and 1 -
// kVignetting where both offsets equal half. The half size comes from the rows and serves the
// columns too.
double NonTrivialOptics::Vignetting(int row, int column) {
    const double half = (SensorModel::kRows - 1) / 2.0;
    const double dr = row - half, dc = column - half;
    return 1.0 - kVignetting * (dr * dr + dc * dc) / (2.0 * half * half);
}

SensorModel::SensorModel() = default;

void SensorModel::setUniformScene(float x, float y, float z) {
    uniform_[0] = x;
    uniform_[1] = y;
    uniform_[2] = z;
    // The planes must be emptied, as sceneValue would otherwise go on using them instead of the
    // new colour.
    for (auto& plane : planes_)
        plane.clear();
}

// Resamples three row-major images to sensor size by bilinear interpolation. Each source must hold
// width * height values, which cannot be checked here. Bad arguments are refused before any plane
// changes.
bool SensorModel::setScene(const float* x, const float* y, const float* z, int width, int height) {
    constexpr int kMaxSide = 16384;
    if (!x || !y || !z || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    const float* sources[3] = {x, y, z};
    const double scaleX = static_cast<double>(width) / kColumns;
    const double scaleY = static_cast<double>(height) / kRows;
    for (int p = 0; p < 3; ++p) {
        std::vector<float> plane(static_cast<size_t>(kRows) * kColumns);
        const float* source = sources[p];
        for (int r = 0; r < kRows; ++r) {
            // Pixel centres map onto pixel centres; equal sizes copy exactly.
            const double sy = std::clamp((r + 0.5) * scaleY - 0.5, 0.0, height - 1.0);
            const int y0 = static_cast<int>(sy);
            const int y1 = std::min(y0 + 1, height - 1);
            const double fy = sy - y0;
            for (int c = 0; c < kColumns; ++c) {
                // At half the sensor's width, column 3 maps to 3.5 * 0.5 - 0.5 = 1.25, a quarter
                // of the way from source pixel 1 to 2. Column 0 would map to -0.25 and is clamped
                // to the edge.
                const double sx = std::clamp((c + 0.5) * scaleX - 0.5, 0.0, width - 1.0);
                const int x0 = static_cast<int>(sx);
                const int x1 = std::min(x0 + 1, width - 1);
                const double fx = sx - x0;
                const size_t w = static_cast<size_t>(width);
                double top = source[y0 * w + x0];
                double bottom = source[y1 * w + x0];
                // A neighbour with zero weight is left out altogether, so an infinite value there
                // cannot turn the result into NaN.
                if (fx != 0.0) {
                    top += fx * (source[y0 * w + x1] - top);
                    bottom += fx * (source[y1 * w + x1] - bottom);
                }
                const double value = fy != 0.0 ? top + fy * (bottom - top) : top;
                plane[static_cast<size_t>(r) * kColumns + c] = static_cast<float>(value);
            }
        }
        planes_[p] = std::move(plane);
    }
    return true;
}

bool SensorModel::setSensorSizedScene(const std::vector<float>& x, const std::vector<float>& y,
                                      const std::vector<float>& z) {
    const size_t count = static_cast<size_t>(kRows) * kColumns;
    // All three sizes are checked before the first assignment, so a refused call leaves the scene
    // as it was.
    if (x.size() != count || y.size() != count || z.size() != count) return false;
    planes_[0] = x;
    planes_[1] = y;
    planes_[2] = z;
    return true;
}

double SensorModel::sceneValue(int filter, int row, int column) const {
    const int plane = planeOfFilter(filter);
    if (plane < 0) return 0.0;
    if (planes_[plane].empty()) return uniform_[plane];
    // Clamping repeats the edge pixels, which signalOf needs when a channel shift points outside
    // the sensor.
    return planes_[plane]
                  [static_cast<size_t>(clampIndex(row, kRows)) * kColumns + clampIndex(column, kColumns)];
}

double SensorModel::darkLevel(const CaptureSettings& settings) const {
    const double gain = kGainFactor[clampIndex(settings.gainIndex, kGainSteps)];
    // The offset is independent of the exposure, while the current grows with time and gain:
    // 500000 us at a gain factor of 2 adds darkCurrent once.
    return parameters_.darkOffset + parameters_.darkCurrent * (settings.exposureUs * 1e-6) * gain;
}

SensorModel::Factors SensorModel::factorsOf(const CaptureSettings& settings) const {
    // The values are matched to the members of Factors by position, so their order here must
    // follow its declaration.
    return {darkLevel(settings), settings.exposureUs / kReferenceExposureUs,
            kNdTransmission[clampIndex(settings.ndStep, kNdSteps)],
            kGainFactor[clampIndex(settings.gainIndex, kGainSteps)]};
}

// Null stands for both a blocked filter and a uniform scene; the capture functions then take
// sceneValue at (0, 0), which yields 0 or the uniform value.
const float* SensorModel::planeFor(int filter) const {
    const int plane = planeOfFilter(filter);
    return plane < 0 || planes_[plane].empty() ? nullptr : planes_[plane].data();
}

double SensorModel::signalOf(int filter, int row, int column) const {
    const int channel = planeOfFilter(filter);
    if (channel < 0) return 0.0;
    if (optics_ == Optics::Identity) return sceneValue(filter, row, column);
    // The scene point this channel sees here, then the mixture of its three values.
    const int* shift = channel == 0   ? NonTrivialOptics::kShiftX
                       : channel == 2 ? NonTrivialOptics::kShiftZ
                                      : nullptr;
    // Entry 0 of a shift is in columns and entry 1 in rows: a shift of {3, -2} reads the scene at
    // row + 2 and column - 3. The middle channel is not shifted.
    const int r = shift ? row - shift[1] : row, c = shift ? column - shift[0] : column;
    static constexpr int kFilterOfPlane[3] = {1, 0, 2};
    double mixed = 0.0;
    for (int j = 0; j < 3; ++j)
        mixed += NonTrivialOptics::kCrosstalk[channel][j] * sceneValue(kFilterOfPlane[j], r, c);
    // Vignetting depends on the sensor position, hence the unshifted row and column.
    return mixed * NonTrivialOptics::Vignetting(row, column);
}

double SensorModel::expectedRead(const CaptureSettings& settings, int row, int column) const {
    // Neither smear nor noise is included; smearOf gives the smear of a column separately.
    return readOf(signalOf(settings.filter, row, column), factorsOf(settings));
}

double SensorModel::smearOf(const CaptureSettings& settings, int column) const {
    if (parameters_.smearUs <= 0.0 || planeOfFilter(settings.filter) < 0) return 0.0;
    // Smear is the column's mean signal weighted with smearUs instead of the exposure time, so it
    // is the same for short and long exposures. Each call walks the whole column; signalPlane gets
    // all columns from signals it has already computed.
    double sum = 0.0;
    for (int r = 0; r < kRows; ++r)
        sum += signalOf(settings.filter, r, column);
    const Factors f = factorsOf(settings);
    return parameters_.countsPerUnit * (sum / kRows) * (parameters_.smearUs / kReferenceExposureUs) *
           f.transmission * f.gain;
}

void SensorModel::signalPlane(const CaptureSettings& settings, std::vector<double>& signal,
                              std::vector<double>& smear) const {
    // Both outputs are sized and zeroed before the early returns, so callers can index them even
    // with a blocked filter or without smear.
    signal.assign(static_cast<size_t>(kRows) * kColumns, 0.0);
    smear.assign(kColumns, 0.0);
    if (planeOfFilter(settings.filter) < 0) return;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            signal[static_cast<size_t>(r) * kColumns + c] = signalOf(settings.filter, r, c);
    if (parameters_.smearUs <= 0.0) return;
    const Factors f = factorsOf(settings);
    const double perUnit =
        parameters_.countsPerUnit * (parameters_.smearUs / kReferenceExposureUs) * f.transmission * f.gain;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            smear[c] += signal[static_cast<size_t>(r) * kColumns + c];
    for (double& s : smear)
        s = perUnit * (s / kRows);
}

int SensorModel::clipRead(double value) {
    // The comparison is negated because NaN fails every ordering test. Limiting large values
    // before lround keeps the conversion in range.
    if (!(value > 0.0)) // also NaN
        return 0;
    if (value >= kMaxRead) return kMaxRead;
    return static_cast<int>(std::lround(value));
}

std::int64_t SensorModel::accumulate(double expected, int reads, std::mt19937_64* rng) const {
    // Without a generator each read is the same, so one rounded read is multiplied: 100.4 over 4
    // reads gives 400, not 402.
    if (!rng) return static_cast<std::int64_t>(reads) * clipRead(expected);
    // Noise variance is the read noise squared plus the counts above the dark offset, so dark
    // current adds noise as light does.
    const double variance =
        parameters_.readNoise * parameters_.readNoise + std::max(expected - parameters_.darkOffset, 0.0);
    const double sigma = std::sqrt(variance);
    std::normal_distribution<double> normal(0.0, 1.0);
    // With sigma 20, an expected read of 400 spans 280 to 520; if that lies within the limits, 16
    // reads become one draw with mean 6400 and sigma 80. Nearer a limit each read must be clipped
    // on its own. The two ways use different numbers of draws, so changing this test changes the
    // noise of later pixels too.
    if (reads > 1 && expected - 6.0 * sigma >= 0.0 && expected + 6.0 * sigma <= kMaxRead) {
        // Far from both clip limits the sum of the reads is one normal draw.
        const double sum = reads * expected + std::sqrt(static_cast<double>(reads)) * sigma * normal(*rng);
        return std::max<std::int64_t>(0, std::llround(sum));
    }
    std::int64_t sum = 0;
    for (int i = 0; i < reads; ++i)
        sum += clipRead(expected + sigma * normal(*rng));
    return sum;
}

void SensorModel::captureRaw(const CaptureSettings& settings, std::int32_t* destination,
                             std::mt19937_64* rng) const {
    // HotPixels::applyRaw uses the same limits to recover the mean read, so the two must stay in
    // step.
    const int reads = std::clamp(settings.accumulation, 1, 256);
    const Factors factors = factorsOf(settings);
    if (!plainCapture()) {
        std::vector<double> signal, smear;
        signalPlane(settings, signal, smear);
        for (int r = 0; r < kRawRows; ++r) {
            std::int32_t* out = destination + static_cast<size_t>(r) * kColumns;
            for (int c = 0; c < kColumns; ++c) {
                const double light =
                    r < kRows ? readOf(signal[static_cast<size_t>(r) * kColumns + c], factors) : factors.dark;
                out[c] = static_cast<std::int32_t>(accumulate(light + smear[c], reads, rng));
            }
        }
        return;
    }
    const float* plane = planeFor(settings.filter);
    const double uniformScene = sceneValue(settings.filter, 0, 0);
    for (int r = 0; r < kRows; ++r) {
        std::int32_t* out = destination + static_cast<size_t>(r) * kColumns;
        // Without noise or a plane all pixels of a row are equal, so one value fills it; with
        // noise each pixel needs its own draw.
        if (!plane && !rng) {
            std::fill(out, out + kColumns,
                      static_cast<std::int32_t>(accumulate(readOf(uniformScene, factors), reads, nullptr)));
            continue;
        }
        for (int c = 0; c < kColumns; ++c) {
            const double scene = plane ? plane[static_cast<size_t>(r) * kColumns + c] : uniformScene;
            out[c] = static_cast<std::int32_t>(accumulate(readOf(scene, factors), reads, rng));
        }
    }
    for (int r = kRows; r < kRawRows; ++r) {
        std::int32_t* out = destination + static_cast<size_t>(r) * kColumns;
        for (int c = 0; c < kColumns; ++c)
            out[c] = static_cast<std::int32_t>(accumulate(factors.dark, reads, rng));
    }
}

// Takes the sensor pixel at twice the video row and column, without averaging its neighbours. Each
// pixel is a single read, whatever settings.accumulation says.
void SensorModel::captureVideo(const CaptureSettings& settings, std::uint16_t* destination,
                               std::mt19937_64* rng) const {
    const Factors factors = factorsOf(settings);
    if (!plainCapture()) {
        std::vector<double> signal, smear;
        signalPlane(settings, signal, smear);
        for (int r = 0; r < kVideoSize; ++r)
            for (int c = 0; c < kVideoSize; ++c) {
                const double light = readOf(signal[static_cast<size_t>(2 * r) * kColumns + 2 * c], factors);
                destination[static_cast<size_t>(r) * kVideoSize + c] =
                    static_cast<std::uint16_t>(accumulate(light + smear[2 * c], 1, rng));
            }
        return;
    }
    const float* plane = planeFor(settings.filter);
    const double uniformScene = sceneValue(settings.filter, 0, 0);
    const auto uniformValue = static_cast<std::uint16_t>(clipRead(readOf(uniformScene, factors)));
    for (int r = 0; r < kVideoSize; ++r) {
        std::uint16_t* out = destination + static_cast<size_t>(r) * kVideoSize;
        if (!plane && !rng) {
            std::fill(out, out + kVideoSize, uniformValue);
            continue;
        }
        for (int c = 0; c < kVideoSize; ++c) {
            const double scene = plane ? plane[static_cast<size_t>(2 * r) * kColumns + 2 * c] : uniformScene;
            out[c] = static_cast<std::uint16_t>(accumulate(readOf(scene, factors), 1, rng));
        }
    }
}

} // namespace zy5k
