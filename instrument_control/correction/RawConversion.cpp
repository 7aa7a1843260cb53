#include "instrument_control/correction/RawConversion.h"

namespace zy {

void RawConversion::ConvertRows(const std::int32_t* bright, const std::int32_t* dark, const float* smear,
                                int accumulation, float* plane, std::uint8_t* flags, int rowBegin, int rowEnd) {
    const std::int32_t saturated = accumulation * kSaturatedRead;
    const float overRange = static_cast<float>(accumulation * kOverRangeRead);
    for (int r = rowBegin; r < rowEnd; ++r) {
        const std::size_t start = std::size_t(r) * kSide;
        for (int c = 0; c < kSide; ++c) {
            const std::size_t i = start + c;
            // In 64 bits: frames come from the device and may hold anything.
            float v = static_cast<float>(std::int64_t(bright[i]) - dark[i]);
            if (smear) v -= smear[c];
            std::uint8_t flag = InRange;
            if (bright[i] == saturated) {
                flag = Over;
            } else if (v < 0.0f) {
                v = 0.0f;
                flag = Under;
            } else if (v >= overRange) {
                flag = Over;
            }
            plane[i] = v;
            flags[i] = flag;
        }
    }
}

void RawConversion::FillDefectPixel(const std::int32_t* defectMap, float* plane, std::uint8_t* flags, int row,
                                    int column) {
    static constexpr struct {
        int dr, dc;
        float weight;
    } kNeighbours[8] = {{-1, 0, kEdgeWeight},     {1, 0, kEdgeWeight},     {0, -1, kEdgeWeight},
                        {0, 1, kEdgeWeight},      {-1, -1, kDiagonalWeight}, {-1, 1, kDiagonalWeight},
                        {1, -1, kDiagonalWeight}, {1, 1, kDiagonalWeight}};
    constexpr unsigned kGoodFound = 0x10;
    float inSum = 0.0f, inWeight = 0.0f, overSum = 0.0f, overWeight = 0.0f;
    unsigned accumulator = 0;
    for (const auto& n : kNeighbours) {
        const int r = row + n.dr, c = column + n.dc;
        if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
        const std::size_t j = std::size_t(r) * kSide + c;
        if (defectMap[j] != 0) continue;
        const std::uint8_t f = flags[j];
        accumulator |= f;
        if (f >= Over) {
            overSum += plane[j] * n.weight;
            overWeight += n.weight;
        } else {
            inSum += plane[j] * n.weight;
            inWeight += n.weight;
            if (f == InRange) accumulator |= kGoodFound;
        }
    }
    if (accumulator & kGoodFound) accumulator &= ~unsigned(Over);
    const std::size_t i = std::size_t(row) * kSide + column;
    if (accumulator & Over) {
        plane[i] = overSum / overWeight;
        flags[i] = Over;
    } else if (inSum == 0.0f || inWeight == 0.0f) {
        plane[i] = 0.0f;
        flags[i] = Under;
    } else {
        plane[i] = inSum / inWeight;
        flags[i] = (accumulator & kGoodFound) ? std::uint8_t(InRange) : static_cast<std::uint8_t>(accumulator);
    }
}

void RawConversion::FillDefectRows(const std::int32_t* defectMap, float* const planes[3],
                                   std::uint8_t* const flags[3], int rowBegin, int rowEnd) {
    // Only defective pixels are written and defective neighbours are never read, so bands of rows
    // can be filled at the same time.
    for (int r = rowBegin; r < rowEnd; ++r)
        for (int c = 0; c < kSide; ++c)
            if (defectMap[std::size_t(r) * kSide + c] != 0)
                for (int p = 0; p < 3; ++p)
                    FillDefectPixel(defectMap, planes[p], flags[p], r, c);
}

void RawConversion::FillDefectList(const std::int32_t* defectMap, const std::int32_t* defects,
                                   float* const planes[3], std::uint8_t* const flags[3], int begin, int end) {
    for (int k = begin; k < end; ++k) {
        const int r = defects[k] / kSide, c = defects[k] % kSide;
        for (int p = 0; p < 3; ++p)
            FillDefectPixel(defectMap, planes[p], flags[p], r, c);
    }
}

void RawConversion::LinearizeRows(float* plane, const float* table, const float* flatField, int accumulation,
                                  int width, int rowBegin, int rowEnd) {
    const auto reads = static_cast<std::uint16_t>(accumulation);
    const float sat = static_cast<float>(reads);
    // Dividing by a power of two equals multiplying by its exact reciprocal, bit for bit, and
    // costs a fraction of a division; every other count keeps the division.
    const bool powerOfTwo = reads != 0 && (reads & (reads - 1)) == 0;
    const float reciprocal = powerOfTwo ? 1.0f / sat : 0.0f;
    for (int r = rowBegin; r < rowEnd; ++r) {
        for (int c = 0; c < width; ++c) {
            const std::size_t p = std::size_t(r) * width + c;
            const float v = plane[p];
            if (v < 0.0f) continue;
            const float u = powerOfTwo ? v * reciprocal : v / sat;
            if (u >= 16383.0f) {
                plane[p] = table[16383] * flatField[p];
                continue;
            }
            const int l = static_cast<int>(u);
            const float f = u - static_cast<float>(l);
            plane[p] = f == 0.0f ? table[l] * flatField[p] : (table[l] + f * (table[l + 1] - table[l])) * flatField[p];
        }
    }
}

} // namespace zy
