#include "instrument_control/correction/XyzCorrection.h"

#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/correction/RawConversion.h"
#include "instrument_control/correction/ResultPlanes.h"
#include "instrument_control/correction/SmearProfile.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zy {

namespace {

using Manager = CalibrationDataManager;
constexpr int kRawSide = Manager::kRawSide;
constexpr int kResultSide = Manager::kResultSide;
constexpr std::size_t kResultPixels = Manager::kResultPixels;

// Bright and dark frame of each plane X, Y, Z.
constexpr int kBrightFrame[3] = {2, 0, 3};
constexpr int kDarkFrame[3] = {4, 1, 4};

// Planes that a single-filter measurement measured: pair 0 X, 1 Y, 2 Z.
int MeasuredPlane(std::int16_t filterPair) {
    return filterPair == 0 ? Manager::X : filterPair == 2 ? Manager::Z : Manager::Y;
}

void CopyMeasuredPlane(PlaneBlock& block, std::int16_t filterPair) {
    const int measured = MeasuredPlane(filterPair);
    for (int p = 0; p < 3; ++p)
        if (p != measured) std::memcpy(block.Plane(p), block.Plane(measured), kResultPixels * sizeof(float));
}

} // namespace

XyzCorrection::XyzCorrection(CalibrationDataManager& manager, int threads)
    : m_manager(manager), m_threads(threads < 1 ? 1 : threads) {}

int XyzCorrection::ConvertRawFrames(const std::int32_t* frames, PlaneBlock& block,
                                    const InstrumentCondition& condition) {
    std::int32_t smearDefects[Manager::kSmearDefectValues] = {};
    {
        MappedFile file;
        if (const void* map = file.MapReadOnly(m_manager.SmearDefectMapPath(condition.lens), sizeof smearDefects))
            std::memcpy(smearDefects, map, sizeof smearDefects);
    }
    const int accumulation = condition.accumulation;
    for (int p = 0; p < 3; ++p) {
        const std::int32_t* bright = frames + std::size_t(kBrightFrame[p]) * kFrameValues;
        const std::int32_t* dark = frames + std::size_t(kDarkFrame[p]) * kFrameValues;
        float smear[kRawSide];
        const float* smearProfile = nullptr;
        if (condition.smearMode == 1 || condition.smearMode == 2) {
            std::int32_t differences[2 * kRawSide];
            for (int i = 0; i < 2 * kRawSide; ++i) {
                const std::size_t j = std::size_t(kRawSide) * kRawSide + i;
                const std::int64_t d = std::int64_t(bright[j]) - dark[j];
                differences[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, 0, INT32_MAX));
            }
            double filled[2 * kRawSide];
            SmearProfile::FillSmearRowDefects(smearDefects, differences, filled);
            double profile[kRawSide];
            if (condition.smearMode == 1) {
                for (int c = 0; c < kRawSide; ++c)
                    profile[c] = 0.5 * (filled[c] + filled[kRawSide + c]);
            } else if (!SmearProfile::FitSmearProfile(filled, profile)) {
                return ERR_CALIBRATION_MAP;
            }
            for (int c = 0; c < kRawSide; ++c)
                smear[c] = static_cast<float>(profile[c]);
            smearProfile = smear;
        }
        float* plane = block.Plane(p);
        std::uint8_t* flags = m_manager.FlagPlane(p);
        ParallelRows::Run(m_threads, kRawSide, [&](int begin, int end) {
            RawConversion::ConvertRows(bright, dark, smearProfile, accumulation, plane, flags, begin, end);
        });
    }
    block.width = kRawSide;
    block.height = kRawSide;
    return RESULT_OK;
}

int XyzCorrection::FillDefectPixels(PlaneBlock& block, int lens) {
    MappedFile file;
    const auto* defects = static_cast<const std::int32_t*>(
        file.MapReadOnly(m_manager.DefectMapPath(lens), Manager::kRawPixels * sizeof(std::int32_t)));
    if (!defects) return ERR_CALIBRATION_FILE;
    float* const planes[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    std::uint8_t* const flags[3] = {m_manager.FlagPlane(0), m_manager.FlagPlane(1), m_manager.FlagPlane(2)};
    ParallelRows::Run(m_threads, kRawSide, [&](int begin, int end) {
        RawConversion::FillDefectRows(defects, planes, flags, begin, end);
    });
    return RESULT_OK;
}

int XyzCorrection::ApplyLinearity(PlaneBlock& block, int lens, int accumulation) {
    MappedFile file;
    const auto* flatField = static_cast<const float*>(
        file.MapReadOnly(m_manager.FlatFieldPath(lens), Manager::kRawPixels * sizeof(float)));
    if (!flatField) return ERR_CALIBRATION_FILE;
    // Table 0 belongs to the Y channel, table 1 to X and Z.
    const float* tables[3] = {m_manager.LinearityTable(1), m_manager.LinearityTable(0), m_manager.LinearityTable(1)};
    const int width = std::clamp(block.width, 0, kRawSide);
    const int height = std::clamp(block.height, 0, kRawSide);
    for (int p = 0; p < 3; ++p) {
        float* plane = block.Plane(p);
        ParallelRows::Run(m_threads, height, [&](int begin, int end) {
            RawConversion::LinearizeRows(plane, tables[p], flatField, accumulation, width, begin, end);
        });
    }
    return RESULT_OK;
}

void XyzCorrection::ResampleIntoWork(const PlaneBlock& block) {
    PlaneBlock& work = m_manager.WorkResult();
    std::uint8_t* newFlags = m_manager.WorkFlags();
    for (int p = 0; p < 3; ++p) {
        const float* source = block.Plane(p);
        std::uint8_t* flags = m_manager.FlagPlane(p);
        const float* columns = m_manager.ColumnMap(p);
        const float* rows = m_manager.RowMap(p);
        float* result = work.Plane(p);
        ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
            ResultPlanes::ResampleRows(source, flags, columns, rows, result, newFlags, begin, end);
        });
        // The flag plane now describes the result grid; the rest of it is cleared.
        std::memcpy(flags, newFlags, kResultPixels);
        std::memset(flags + kResultPixels, 0, Manager::kRawPixels - kResultPixels);
    }
    work.width = kResultSide;
    work.height = kResultSide;
}

int XyzCorrection::ResamplePlanes(PlaneBlock& block) {
    ResampleIntoWork(block);
    const PlaneBlock& work = m_manager.WorkResult();
    for (int p = 0; p < 3; ++p)
        std::memcpy(block.Plane(p), work.Plane(p), kResultPixels * sizeof(float));
    block.width = kResultSide;
    block.height = kResultSide;
    return RESULT_OK;
}

bool XyzCorrection::UserDefectMapsSet() const {
    return m_manager.UserDefectMap(1) && m_manager.UserDefectMap(2) && m_manager.UserDefectMap(3);
}

void XyzCorrection::FillUserDefects(const PlaneBlock& source, PlaneBlock& target) {
    std::uint8_t* flagCopy = m_manager.WorkFlags();
    for (int p = 0; p < 3; ++p) {
        const std::uint8_t* map = m_manager.UserDefectMap(1 + p);
        std::uint8_t* flags = m_manager.FlagPlane(p);
        std::memcpy(flagCopy, flags, kResultPixels);
        const float* values = source.Plane(p);
        float* result = target.Plane(p);
        if (result != values) std::memcpy(result, values, kResultPixels * sizeof(float));
        // The repair reads only unrepaired values: from the source, or from a copy when in place.
        const float* unchanged = values;
        float* copy = nullptr;
        if (result == values) {
            copy = m_manager.WorkResult().Plane(p);
            std::memcpy(copy, values, kResultPixels * sizeof(float));
            unchanged = copy;
        }
        ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
            ResultPlanes::FillUserDefectRows(map, unchanged, flagCopy, result, flags, begin, end);
        });
    }
    target.width = kResultSide;
    target.height = kResultSide;
}

void XyzCorrection::FillUserDefectPixels(PlaneBlock& block) {
    if (!UserDefectMapsSet()) return;
    FillUserDefects(block, block);
}

int XyzCorrection::FinishXyzPlanes(PlaneBlock& block, std::int16_t singleFilter, std::int16_t filterPair) {
    ResampleIntoWork(block);
    PlaneBlock* current = &m_manager.WorkResult();
    if (UserDefectMapsSet()) {
        FillUserDefects(*current, block);
        current = &block;
    }
    if (singleFilter == 1) CopyMeasuredPlane(*current, filterPair);
    const float* in[3] = {current->Plane(0), current->Plane(1), current->Plane(2)};
    float* const out[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    const std::uint8_t* const flags[3] = {m_manager.FlagPlane(0), m_manager.FlagPlane(1), m_manager.FlagPlane(2)};
    const float* matrices = m_manager.ColourMatrices();
    ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
        ResultPlanes::ColourRows(in, matrices, flags, out, begin, end);
    });
    block.width = kResultSide;
    block.height = kResultSide;
    if (singleFilter == 1) CopyMeasuredPlane(block, filterPair);
    return RESULT_OK;
}

void XyzCorrection::StoreExposureFlags(int slot) {
    if (slot < 0 || slot >= Manager::kExposureSlots) return;
    for (int p = 0; p < 3; ++p)
        std::memcpy(m_manager.ExposureFlags(slot, p), m_manager.FlagPlane(p), Manager::kRawPixels);
}

void XyzCorrection::StoreExposurePlanes(int slot, const PlaneBlock& block, std::int16_t singleFilter,
                                        std::int16_t filterPair) {
    if (slot < 0 || slot >= Manager::kExposureSlots) return;
    for (int p = 0; p < 3; ++p) {
        float* stored = m_manager.ExposurePlane(p, slot);
        const int from = singleFilter == 1 ? MeasuredPlane(filterPair) : p;
        std::memcpy(stored, block.Plane(from), kResultPixels * sizeof(float));
        std::fill(stored + kResultPixels, stored + Manager::kRawPixels, 0.0f);
    }
}

void XyzCorrection::CombineExposures(PlaneBlock& block, int count) {
    count = std::clamp(count, 1, int(Manager::kExposureSlots));
    std::array<const std::uint8_t*, 3 * Manager::kExposureSlots> flags{};
    std::array<const float*, 3 * Manager::kExposureSlots> planes{};
    for (int n = 0; n < count; ++n)
        for (int p = 0; p < 3; ++p) {
            flags[n * 3 + p] = m_manager.ExposureFlags(n, p);
            planes[n * 3 + p] = m_manager.ExposurePlane(p, n);
        }
    ParallelRows::Run(m_threads, kResultSide, [&](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * kResultSide; i < std::size_t(end) * kResultSide; ++i) {
            // The highest slot that is in range at this pixel wins; slot 0 when none is.
            int chosen = 0;
            for (int n = count - 1; n >= 0; --n)
                if (ResultPlanes::Usable(flags[n * 3][i], flags[n * 3 + 1][i], flags[n * 3 + 2][i])) {
                    chosen = n;
                    break;
                }
            for (int p = 0; p < 3; ++p)
                block.Plane(p)[i] = planes[chosen * 3 + p][i];
        }
    });
    block.width = kResultSide;
    block.height = kResultSide;
}

} // namespace zy
